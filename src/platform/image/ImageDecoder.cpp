/*
 * Puts picture loading off to a task posted on the runtime, which decodes and then calls back.
 * Both entry points wrap their input in a source closure and give it to schedule, which shares one
 * ImageJob between the task and the returned ImageLoad. An emptied callback in that job is the
 * sign for cancelled or already started.
 */
#include "platform/image/ImageDecoder.h"

#include <exception>
#include <system_error>

#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"

namespace platform {

namespace detail {
// Owned by the posted task; an ImageLoad holds it weakly, so once the task is gone its handles
// report not pending.
struct ImageJob {
    ImageDone done;
};
}  // namespace detail

namespace {

using Source = std::function<std::shared_ptr<BitmapData>(std::string& error)>;

// Work and callback both wait for the later frame, so a cancelled load costs nothing.
ImageLoad schedule(Source source, ImageDone done) {
    auto job = std::make_shared<detail::ImageJob>(detail::ImageJob{std::move(done)});
    runtime().post([job, source = std::move(source)] {
        // An empty callback ends the task before the source runs, so no file is read and nothing
        // is decoded.
        if (!job->done) return;
        std::string error;
        std::shared_ptr<BitmapData> bitmap;
        // A decode that throws (out of memory) is still answered, as a failure.
        try {
            bitmap = source(error);
        } catch (const std::exception& e) {
            bitmap = nullptr;
            error = std::string("decode failed: ") + e.what();
        }
        // The callback is moved out and the slot emptied before the call, so inside it pending()
        // is already false and cancel() cannot destroy the function being run. A moved-from
        // std::function has no promised value, hence the explicit nullptr.
        auto done = std::move(job->done);
        job->done = nullptr;
        guarded([&] { done(std::move(bitmap), error); });
    });
    return ImageLoad(job);
}

std::shared_ptr<BitmapData> readAndDecode(const std::filesystem::path& file, const ImageLimits& limits,
                                          std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot open " + file.string() + ": " + ec.message();
        return nullptr;
    }
    // Refused before reading, so a huge file is never pulled into memory.
    if (size > limits.maxBytes) {
        error = "file too large (" + std::to_string(size) + " bytes): " + file.string();
        return nullptr;
    }
    auto bytes = readWholeFile(file);
    if (!bytes) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    // decodeImage checks the byte limit again, now on what was really read, which covers a file
    // that grew after file_size.
    return decodeImage(*bytes, &error, limits);
}

}  // namespace

void ImageLoad::cancel() {
    if (auto job = job_.lock()) job->done = nullptr;
}

bool ImageLoad::pending() const {
    auto job = job_.lock();
    return job && job->done;
}

ImageLoad ImageDecoder::decode(std::vector<std::uint8_t> bytes, ImageDone done, ImageLimits limits) {
    auto source = [bytes = std::move(bytes), limits](std::string& error) { return decodeImage(bytes, &error, limits); };
    return schedule(std::move(source), std::move(done));
}

ImageLoad loadImageFile(std::filesystem::path file, ImageDone done, ImageLimits limits) {
    auto source = [file = std::move(file), limits](std::string& error) { return readAndDecode(file, limits, error); };
    return schedule(std::move(source), std::move(done));
}

}  // namespace platform
