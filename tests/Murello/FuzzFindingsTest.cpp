// Replays the inputs the fuzz targets found through the same paths: each must come back bounded and in time.
#include "Murello/ImageLoader.h"
#include "Murello/TextRecognizer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Murello;

namespace {

// Sorted by name so that failures come in the same order on each run. A file that cannot be opened
// fails the test but does not stop the loop.
QList<QByteArray> findings(const QString &prefix)
{
    QList<QByteArray> files;
    const QDir folder(QStringLiteral(MURELLO_FUZZ_FINDINGS_DIR));
    for (const QString &name : folder.entryList({ prefix + u'*' }, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files.append(file.readAll());
    }
    return files;
}

} // namespace

TEST(FuzzFindingsTest, ImagesDecodeBoundedOrNotAtAll)
{
    const QList<QByteArray> images = findings(u"image-"_qs);
    // Without this check a wrong or empty folder would let the test pass with nothing replayed.
    ASSERT_FALSE(images.isEmpty());
    for (const QByteArray &data : images) {
        const auto image = ImageLoader::load(data, 1024);
        // Refusing to decode is a valid outcome; only a decoded image has to keep its longer side
        // within the limit passed to load.
        if (image) {
            EXPECT_LE(std::max(image->width(), image->height()), 1024);
            recognize(*image, {}, false, false, Deadline::in(std::chrono::seconds(2)));
        }
    }
}
