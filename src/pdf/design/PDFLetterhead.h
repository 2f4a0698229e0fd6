// A company's letterhead as the pages are drawn over it: the rasterised first page and, when the
// letterhead PDF has one, the continuation page.
#pragma once

#include <QImage>

#include <optional>

struct PDFLetterhead
{
    QImage firstPage;
    std::optional<QImage> continuationPage;
};
