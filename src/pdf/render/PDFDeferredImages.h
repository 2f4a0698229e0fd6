// Images of one PDF document that go into the file once cairo has written it: cairo draws a tiny
// stand-in for each image, and the finished file gets the image's encoded form in its place. The
// encoded form (compressed colours and transparency mask) is kept for the process, keyed by the
// pixels, so that a logo or a letterhead is compressed once and not again for every document.
#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

// An image as a PDF image object holds it: 8-bit RGB colours, not premultiplied, and an 8-bit
// mask when any pixel is not opaque, both compressed for the FlateDecode filter.
struct PDFEncodedImage
{
    int width = 0;
    int height = 0;
    QByteArray colours;
    // Empty for an opaque image.
    QByteArray mask;

    static PDFEncodedImage encode(const QImage& image);
    // The encoded form of the image from the process-wide cache, encoded on first use.
    static std::shared_ptr<const PDFEncodedImage> shared(const QImage& image);
};

// One document at a time, on one thread.
class PDFDeferredImages
{
public:
    PDFDeferredImages() = default;
    ~PDFDeferredImages();
    PDFDeferredImages(const PDFDeferredImages&) = delete;
    PDFDeferredImages& operator=(const PDFDeferredImages&) = delete;

    // Whether this process's cairo writes files whose images can be put in afterwards; checked
    // once with a small document. Without it, images are drawn by cairo as they are.
    static bool available();

    // A new reference to the stand-in to paint for the image (the same one for the same pixels
    // within the document), or null when cairo has no memory for it.
    cairo_surface_t* standIn(const QImage& image);
    bool isEmpty() const { return m_placed.empty(); }

    // Puts every image into the finished file in place of its stand-in; false, with the file
    // unchanged, when a stand-in is missing or the file is not laid out as expected.
    bool substitute(QByteArray& pdf) const;
    // Forgets the document's images.
    void clear();

private:
    struct Placed
    {
        std::shared_ptr<const PDFEncodedImage> image;
        cairo_surface_t* standIn = nullptr;
    };
    std::vector<Placed> m_placed;
};
