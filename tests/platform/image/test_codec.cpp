/*
 * Encodes generated pictures to PNG and JPEG, decodes them again and compares pixels, exactly for
 * PNG and within a tolerance for JPEG. The failure tests take valid encoded bytes and cut, damage
 * or relabel them, then expect a null picture together with a reason. Small helpers do that
 * editing directly on the file layout, so their offsets depend on the two formats. Noise and
 * gradients come from fixed seeds or formulas, which keeps the inputs the same from run to run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Pictures.h"
#include "platform/image/ImageCodec.h"
#include "platform/io/Files.h"

using namespace platform;
using Bytes = std::vector<std::uint8_t>;

namespace {

// n must not exceed the size of the input.
Bytes cut(const Bytes& bytes, std::size_t n) { return Bytes(bytes.begin(), bytes.begin() + n); }

// Highest byte first, as both formats store numbers: 9000 (0x2328) in 4 bytes gives 00 00 23 28.
// The caller must leave room for size bytes at that position.
void putBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = std::uint8_t(value >> (8 * (size - 1 - i)));
}

// The header claims another size; the pixel data stays as it was.
Bytes pngClaiming(Bytes png, std::uint32_t width, std::uint32_t height) {
    // The width follows the 8-byte signature and the first chunk's 4-byte length and 4-byte type;
    // the height comes next. The chunk's checksum is not updated, so the size has to be judged
    // before a checksum error can end the decoding.
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    return png;
}

// Walks the segments after the two-byte start marker until it meets the baseline frame header
// (type 0xc0). There the height comes before the width, after the marker, the length and one byte
// of sample precision.
Bytes jpegClaiming(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    for (std::size_t i = 2; i + 9 < jpeg.size();) {
        if (jpeg[i + 1] == 0xc0) {
            putBigEndian(jpeg, i + 5, height, 2);
            putBigEndian(jpeg, i + 7, width, 2);
            return jpeg;
        }
        // The stored length counts its own two bytes but not the marker: a length of 16 moves on
        // by 18.
        i += 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
    }
    // Fails the calling test, since the unchanged picture would not test the claimed size.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// Compares the four bytes of a pixel separately, so 0xff102030 against 0xff122030 gives 2 whatever
// the position of the differing byte.
int maxChannelDifference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return most;
}

}  // namespace

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "ARGB32" : "RGB24");
        auto source = pictures::noise(37, 23, transparent);
        std::string error;
        auto decoded = decodeImage(encodePng(*source), &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(error, "");
        // The decoded picture does not keep a second copy of the file (looked at before
        // anything flushes the surface, which would drop it anyway).
        const unsigned char* kept = nullptr;
        unsigned long keptSize = 0;
        cairo_surface_get_mime_data(decoded->surface(), CAIRO_MIME_TYPE_PNG, &kept, &keptSize);
        EXPECT_EQ(keptSize, 0u);
        EXPECT_EQ(decoded->width(), 37);
        EXPECT_EQ(decoded->height(), 23);
        EXPECT_EQ(decoded->transparent(), transparent);
        EXPECT_EQ(pictures::pixels(*decoded), pictures::pixels(*source));
    }
}

TEST(ImageCodec, PngBytesDependOnlyOnPixels) {
    auto first = pictures::noise(40, 30, true, 11);
    // Same seed, so equal pixels in a separate object: the bytes may not depend on which bitmap
    // holds them.
    auto second = pictures::noise(40, 30, true, 11);
    auto bytes = encodePng(*first);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(encodePng(*first), bytes);
    EXPECT_EQ(encodePng(*second), bytes);
    // Makes sure the write below really changes the pixel; if it held that colour already, the
    // last check would fail for the wrong reason.
    ASSERT_NE(second->getPixel32(39, 29), 0xff102030u);
    second->setPixel32(39, 29, 0xff102030u);
    EXPECT_NE(encodePng(*second), bytes);
}

TEST(ImageCodec, JpegRoundTripStaysClose) {
    struct Case {
        const char* name;
        std::shared_ptr<BitmapData> source;
    };
    auto rgb24 = std::make_shared<BitmapData>(48, 32, false);
    // Fills the picture without alpha from the gradient, which is itself an ARGB picture.
    rgb24->draw(*pictures::gradient(48, 32));
    const Case cases[] = {
        {"opaque gradient", pictures::gradient(64, 48)},
        {"half transparent, as over black", std::make_shared<BitmapData>(32, 32, true, 0x80ff4020u)},
        {"RGB24 picture", rgb24},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto decoded = decodeImage(encodeJpeg(*c.source, 92), &error);
        ASSERT_TRUE(decoded) << error;
        ASSERT_EQ(decoded->width(), c.source->width());
        ASSERT_EQ(decoded->height(), c.source->height());
        auto got = pictures::pixels(*decoded), want = pictures::pixels(*c.source);
        int worst = 0;
        double total = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i] >> 24, 0xffu);
            // JPEG has no alpha, so the source's alpha is forced to full. Its stored channels are
            // premultiplied and thus already equal the colour over black: red 0xff at alpha 0x80
            // is held as 0x80.
            int d = maxChannelDifference(got[i], want[i] | 0xff000000u);
            worst = std::max(worst, d);
            total += d;
        }
        // One pixel may be off by 16, but the average by no more than 3, so an overall colour
        // shift fails even when no single pixel stands out.
        EXPECT_LE(worst, 16);
        EXPECT_LE(total / got.size(), 3.0);
    }
}

TEST(ImageCodec, JpegQualityTradesSizeForDetail) {
    // Noise is hard to compress, which makes the quality setting show clearly in the size.
    auto source = pictures::noise(64, 64, false);
    auto low = encodeJpeg(*source, 20), high = encodeJpeg(*source, 95);
    ASSERT_FALSE(low.empty());
    EXPECT_LT(low.size() * 2, high.size());
    // A quality above 100 is treated as 100.
    EXPECT_EQ(encodeJpeg(*source, 500), encodeJpeg(*source, 100));
}

TEST(ImageCodec, FreedPictureEncodesToNothing) {
    pictures::TempFolder temp;
    BitmapData bitmap(8, 8);
    // The object remains usable after this, but encoding yields no bytes, and savePng must report
    // failure without leaving a file behind.
    bitmap.dispose();
    EXPECT_TRUE(encodePng(bitmap).empty());
    EXPECT_TRUE(encodeJpeg(bitmap).empty());
    EXPECT_FALSE(savePng(bitmap, temp.path() / "freed.png"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "freed.png"));
}

TEST(ImageCodec, SavePngWritesTheEncodedBytes) {
    pictures::TempFolder temp;
    auto source = pictures::noise(20, 10, true);
    // Nothing here creates the "shots" folder; savePng has to make it.
    auto file = temp.path() / "shots" / "one.png";
    ASSERT_TRUE(savePng(*source, file));
    auto written = readWholeFile(file);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, encodePng(*source));
}

TEST(ImageCodec, FormatIsToldByTheBytes) {
    auto png = encodePng(*pictures::noise(4, 4, true));
    auto jpeg = encodeJpeg(*pictures::gradient(8, 8));
    struct Case {
        const char* name;
        Bytes bytes;
        ImageFormat format;
    };
    // The cut signatures sit on both sides of the edge: 8 bytes are enough for PNG, 7 are not. For
    // JPEG, ff d8 followed by 00 is not accepted.
    const Case cases[] = {
        {"png", png, ImageFormat::Png},
        {"jpeg", jpeg, ImageFormat::Jpeg},
        {"png signature alone", cut(png, 8), ImageFormat::Png},
        {"png signature cut short", cut(png, 7), ImageFormat::Unknown},
        {"jpeg start without a marker", {0xff, 0xd8, 0x00, 0x10}, ImageFormat::Unknown},
        {"gif", {'G', 'I', 'F', '8', '9', 'a'}, ImageFormat::Unknown},
        {"nothing", {}, ImageFormat::Unknown},
    };
    for (auto& c : cases) EXPECT_EQ(sniffImageFormat(c.bytes), c.format) << c.name;
}

TEST(ImageCodec, BrokenDataFailsWithAReason) {
    auto png = encodePng(*pictures::noise(64, 64, true));
    auto jpeg = encodeJpeg(*pictures::noise(64, 64, false));
    auto flipped = [](Bytes bytes) {
        // Alters 16 bytes in the middle and keeps the length, so the damage has to be found in the
        // content. The noise picture is mostly pixel data, which is where the middle falls.
        for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i) bytes[i] ^= 0x5a;
        return bytes;
    };
    // Keeps the first third and fills up with seeded random bytes to the old length, so the data
    // does not simply run out.
    auto jpegThenNoise = [&] {
        Bytes bytes = cut(jpeg, jpeg.size() / 3);
        std::mt19937 rng(3);
        while (bytes.size() < jpeg.size()) bytes.push_back(std::uint8_t(rng()));
        return bytes;
    };
    std::string text = "certainly not a picture";
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The cut at 20 bytes ends between width and height. The end chunk is 12 bytes: length, type
    // and checksum of 4 each, with no data.
    const Case cases[] = {
        {"empty", {}},
        {"text", Bytes(text.begin(), text.end())},
        {"png signature alone", cut(png, 8)},
        {"png cut inside the header", cut(png, 20)},
        {"png cut in half", cut(png, png.size() / 2)},
        {"png without its end chunk", cut(png, png.size() - 12)},
        {"png with damaged pixel data", flipped(png)},
        {"jpeg start marker alone", cut(jpeg, 3)},
        {"jpeg cut in half", cut(jpeg, jpeg.size() / 2)},
        {"jpeg with noise for pixel data", jpegThenNoise()},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_EQ(decodeImage(c.bytes, &error), nullptr) << c.name;
        EXPECT_NE(error, "") << c.name;
    }
}

TEST(ImageCodec, LimitsAreCheckedFromTheHeader) {
    auto png = encodePng(*pictures::noise(64, 64, true));
    auto jpeg = encodeJpeg(*pictures::gradient(64, 64));
    ImageLimits standard;
    ImageLimits narrow;
    // One less than the picture's width, so a single pixel too many is refused.
    narrow.maxWidth = 63;
    ImageLimits exact;
    exact.maxWidth = exact.maxHeight = 64;
    // Limits are inclusive: 4096 pixels pass here, while the 4095 allowed below refuse the same
    // size.
    exact.maxPixels = 64 * 64;
    ImageLimits fewPixels;
    fewPixels.maxPixels = 64 * 64 - 1;
    ImageLimits fewBytes;
    fewBytes.maxBytes = png.size() - 1;
    struct Case {
        const char* name;
        Bytes bytes;
        ImageLimits limits;
        std::string reason;  // empty: decodes
    };
    const Case cases[] = {
        {"png too wide", pngClaiming(png, 9000, 10), standard, "too large (9000 x 10)"},
        {"png too tall", pngClaiming(png, 10, 9000), standard, "too large (10 x 9000)"},
        {"png too many pixels", pngClaiming(png, 5000, 5000), standard, "too large (5000 x 5000)"},
        {"png claims 4G wide", pngClaiming(png, 0xffffffffu, 1), standard, "too large"},
        {"png of no width", pngClaiming(png, 0, 10), standard, "empty picture"},
        {"jpeg too wide", jpegClaiming(jpeg, 9000, 10), standard, "too large (9000 x 10)"},
        {"jpeg too many pixels", jpegClaiming(jpeg, 5000, 5000), standard, "too large (5000 x 5000)"},
        {"png over a narrow limit", png, narrow, "too large (64 x 64)"},
        {"jpeg over a pixel limit", jpeg, fewPixels, "too large (64 x 64)"},
        {"png over a byte limit", png, fewBytes, "file too large"},
        {"png at the limits", png, exact, ""},
        {"jpeg at the limits", jpeg, exact, ""},
    };
    for (auto& c : cases) {
        std::string error;
        auto decoded = decodeImage(c.bytes, &error, c.limits);
        EXPECT_EQ(decoded != nullptr, c.reason.empty()) << c.name << ": " << error;
        // An empty reason is found in any string, so for the pictures that decode the check above
        // is the one that counts.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}
