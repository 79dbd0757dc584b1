/*
 * Checks that decodeImage accepts an ordinary progressive JPEG but refuses one with hundreds of
 * scans, valid as each scan is. The helper encodes both kinds in memory with libjpeg from the same
 * ramp, so the two inputs differ only in their scan script.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "platform/image/ImageCodec.h"

using namespace platform;

namespace {

// A progressive JPEG of a colour ramp: libjpeg's usual 10 scans, or one scan per coefficient
// and bit plane (568 scans, all valid), the kind of file that makes a decoder work for ages.
std::vector<std::uint8_t> progressiveJpeg(int width, int height, bool scanPerCoefficient) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    std::vector<jpeg_scan_info> script;
    if (scanPerCoefficient) {
        // The first scan sends the DC coefficients of all three components. Each of the 63 AC
        // coefficients then takes three scans per component, one coarse and two that each add a
        // bit, giving 1 + 3 * 63 * 3 = 568.
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int c = 0; c < 3; ++c)
            for (int k = 1; k < 64; ++k)
                for (auto [ah, al] : {std::pair{0, 2}, {2, 1}, {1, 0}}) script.push_back({1, {c}, k, k, ah, al});
        // libjpeg keeps only this pointer, so script must live until compression has finished.
        cinfo.scan_info = script.data();
        cinfo.num_scans = int(script.size());
    } else {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<unsigned char>(255 * x / width);
            row[3 * x + 1] = static_cast<unsigned char>(255 * cinfo.next_scanline / cinfo.image_height);
            row[3 * x + 2] = 128;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> bytes(out, out + outSize);
    // jpeg_mem_dest allocated this buffer with malloc and leaves it to the caller, so it is freed
    // once its bytes are copied.
    std::free(out);
    return bytes;
}

}  // namespace

TEST(ImageCodec, ProgressiveJpegDecodesButEndlessScansDoNot) {
    std::string error;
    auto usual = decodeImage(progressiveJpeg(40, 30, false), &error);
    ASSERT_TRUE(usual) << error;
    EXPECT_EQ(usual->width(), 40);
    // Red in the last column was written as 255 * 39 / 40 = 248; the margin of 16 allows for JPEG
    // loss.
    EXPECT_NEAR(int((usual->getPixel32(39, 0) >> 16) & 0xff), 248, 16);

    EXPECT_EQ(decodeImage(progressiveJpeg(40, 30, true), &error), nullptr);
    EXPECT_NE(error.find("scans"), std::string::npos) << error;
}
