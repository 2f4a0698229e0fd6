// Times the npm peer writing the same one-page Factur-X invoice as the application, in this process.
//   node peer.js INVOICE.json INVOICE.pdf RUNS
// prints two lines "NAME median_us p95_us worst_us bytes":
//   api     InvoiceService.generate as users call it (it validates the input against its schema first);
//   writer  its Factur-X writer alone on the validated input: writing the CII and embedding it in the PDF.
'use strict';
const fs = require('fs');
const core = require('@e-invoice-eu/core');

async function figures(name, runs, call) {
    let bytes = 0;
    for (let i = 0; i < Math.min(20, runs); ++i)
        bytes = (await call()).length;
    const times = [];
    for (let i = 0; i < runs; ++i) {
        const start = process.hrtime.bigint();
        const result = await call();
        times.push(Number(process.hrtime.bigint() - start) / 1000);
        bytes = result.length;
    }
    times.sort((a, b) => a - b);
    const at = (q) => times[Math.min(times.length - 1, Math.floor(times.length * q))];
    console.log(`${name} ${at(0.5).toFixed(1)} ${at(0.95).toFixed(1)} ${times[times.length - 1].toFixed(1)} ${bytes}`);
}

async function main() {
    const [invoicePath, pdfPath, runsText] = process.argv.slice(2);
    const invoice = JSON.parse(fs.readFileSync(invoicePath, 'utf8'));
    const pdf = { buffer: fs.readFileSync(pdfPath), filename: 'RE-2024-0042.pdf', mimetype: 'application/pdf' };
    const runs = Number(runsText || 200);
    const logger = { log() {}, warn() {}, error(message) { if (process.env.PEER_VERBOSE) console.error(message); } };
    const format = 'Factur-X-EN16931';

    const service = new core.InvoiceService(logger);
    await figures('api', Math.max(10, Math.floor(runs / 20)), () => service.generate(invoice, { format, lang: 'de-de', pdf }));

    // The same steps InvoiceService.generate takes before it writes, done once.
    const factory = new core.FormatFactoryService();
    const formatter = factory.createFormatService(format, logger);
    const prepared = structuredClone(invoice);
    formatter.patchInvoice(prepared);
    formatter.fillInvoiceDefaults(prepared);
    const options = { format: factory.normalizeFormat(format), lang: 'de-de', pdf };
    await figures('writer', runs, () => formatter.generate(structuredClone(prepared), options));
}

main().catch((error) => {
    console.error(String((error && error.stack) || error));
    process.exit(1);
});
