#!/usr/bin/env python3
"""Writes the small hostile files of HostileFiles.h into this folder; run it where it lies.

Each file is small on disk and costs much once read without limits: an XML entity referenced
100,000 times, tens of thousands of invoice lines, a deflated stream of hundreds of megabytes, a
picture of 225 megapixels, a page of millions of drawing operators. receipt-xref-rebuild.pdf and
receipt-trailer-repair.pdf are not made here: they are damaged PDFs that fuzzing found, kept as found
(each written eight times over)."""
import struct
import zlib

CII = ('<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100" '
       'xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100">')


def entity_expansion(root_open, root_close):
    return ('<?xml version="1.0"?>\n<!DOCTYPE r [<!ENTITY e "' + 'x' * 4000 + '">]>\n' + root_open
            + '&e;' * 100_000 + root_close).encode()


def pdf(objects, root=1):
    """A classic PDF of the numbered objects (bytes without "n 0 obj"), with a correct xref table."""
    out = bytearray(b'%PDF-1.7\n%\xe2\xe3\xcf\xd3\n')
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b'%d 0 obj\n' % number + body + b'\nendobj\n'
    xref = len(out)
    out += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
    for offset in offsets:
        out += b'%010d 00000 n \n' % offset
    out += b'trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objects) + 1, root, xref)
    return bytes(out)


def stream(dictionary, data):
    return b'<< ' + dictionary + b' /Length %d >>\nstream\n' % len(data) + data + b'\nendstream'


def hybrid(name, xml):
    """A one-page PDF whose catalog names one embedded file, deflated."""
    deflated = zlib.compress(xml, 9)
    return pdf([
        b'<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(' + name + b') 4 0 R] >> >> '
        b'/AF [4 0 R] >>',
        b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
        b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>',
        b'<< /Type /Filespec /F (' + name + b') /UF (' + name + b') /AFRelationship /Data /EF << /F 5 0 R >> >>',
        stream(b'/Type /EmbeddedFile /Subtype /text#2Fxml /Filter /FlateDecode', deflated),
    ])


def page_with_content(content):
    return pdf([
        b'<< /Type /Catalog /Pages 2 0 R >>',
        b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
        b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>',
        stream(b'/Filter /FlateDecode', zlib.compress(content, 9)),
    ])


def png(width, height):
    """An 8-bit grey picture, all black, of the stated size."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    compressor = zlib.compressobj(9)
    row = b'\x00' + b'\x00' * width
    data = b''.join(compressor.compress(row) for _ in range(height)) + compressor.flush()
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 0, 0, 0, 0))
            + chunk(b'IDAT', data) + chunk(b'IEND', b''))


def write(name, data):
    with open(name, 'wb') as file:
        file.write(data)
    print(f'{name}: {len(data):,} bytes')


cii_lines = CII + '<rsm:SupplyChainTradeTransaction>' + '<ram:IncludedSupplyChainTradeLineItem/>' * 500_000 \
    + '</rsm:SupplyChainTradeTransaction></rsm:CrossIndustryInvoice>'
ubl_lines = '<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2">' + '<InvoiceLine/>' * 999_000 \
    + '</Invoice>'

write('xml-entity-expansion.xml', entity_expansion('<r>', '</r>'))
write('facturx-entity-expansion.pdf', hybrid(b'factur-x.xml', entity_expansion(CII + '<a>', '</a></rsm:CrossIndustryInvoice>')))
write('cii-line-flood.pdf', hybrid(b'factur-x.xml', cii_lines.encode()))
write('ubl-line-flood.pdf', hybrid(b'xrechnung.xml', ubl_lines.encode()))
write('embedded-file-bomb.pdf', hybrid(b'factur-x.xml', b'<a>' + b' ' * (300 << 20) + b'</a>'))
write('receipt-picture-bomb.png', png(9_999, 9_999))
write('letterhead-operator-flood.pdf', page_with_content(b'0 0 m 595 842 l S\n' * 6_000_000))
write('logo-entity-expansion.svg', entity_expansion('<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><text>',
                                                    '</text></svg>'))
