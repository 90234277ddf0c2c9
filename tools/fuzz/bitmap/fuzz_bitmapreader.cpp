// libFuzzer target for the bitmap reader: any value gives a picture or an error, never more
// pixels than the value could describe, and a picture survives writing and reading again.

#include "bitmap/BitmapReader.h"
#include "bitmap/BitmapWriter.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray value =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const BitmapReadResult result = BitmapReader::read(value);
    require(result.picture.isNull() || !result.failed());
    if (result.picture.isNull())
        return 0;

    const qint64 pixels = qint64(result.picture.width()) * result.picture.height();
    require(pixels <= 128 * qint64(size));

    const BitmapReadResult again = BitmapReader::read(BitmapWriter::write(result.picture));
    require(!again.failed());
    require(again.picture.size() == result.picture.size());
    for (int y = 0; y < again.picture.height(); ++y)
        for (int x = 0; x < again.picture.width(); ++x)
            require((again.picture.pixel(x, y) & RGB_MASK) ==
                    (result.picture.pixel(x, y) & RGB_MASK));
    return 0;
}
