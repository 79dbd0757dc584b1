/*
 * Shows a picture from a web address in a box, with a spinner while it waits. load_pic clears the
 * previous picture, sizes the box and, if the address passes its checks, books startLoad after a
 * quiet delay. startLoad hands address_ to the loader, and onFileReady scales the result to cover
 * the box, masks it and removes the spinner. A new load_pic call replaces whatever was waiting or
 * loading.
 */
#include "classes/vexlo/multi/ProfilePic.h"

#include <algorithm>
#include <cmath>

#include "classes/Embed.h"
#include "classes/managers/Size.h"
#include "classes/vexlo/ui/message/LoadingDisplay.h"
#include "classes/vexlo/ui/message/LoadingSpin.h"
#include "platform/clip/ClipDocument.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Bitmap.h"
#include "platform/io/Files.h"
#include "platform/services/SafeId.h"
#include "tesmo/bitmap/bitmapDispose.h"
#include "tesmo/display/RectSpirte.h"
#include "tesmo/mobile/updates/IMGUpdate.h"

namespace {

// The loading box's spinner clip; the sheet's spinner when the clip cannot be had.
std::shared_ptr<platform::DisplayObject> makeSpinner() {
    // A missing file, an unreadable document or a clip that cannot be created all fall through to
    // LoadingSpin; the error text is not used.
    std::string error;
    if (auto file = platform::Files::path(platform::Files::Root::Application, LoadingDisplay::LOADER_CLIP))
        if (auto doc = platform::ClipDocument::readFile(*file, error))
            if (auto clip = platform::MovieClip::create(doc, &error)) {
                clip->setUnloadOnRemove(true);
                clip->setMouseEnabled(false);
                return clip;
            }
    return platform::make<LoadingSpin>();
}

// The match is case-sensitive and looks only at the start of the string.
bool isWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

}  // namespace

ProfilePic::ProfilePic() = default;

ProfilePic::~ProfilePic() {
    // The pending load and the download end with the box.
    if (pending_) pending_->kill();
    if (loader_) loader_->cleanUp();
}

// Returns the path segment just before a final "/picture": "/12345/picture?type=large" loses its
// query, then the tail, and leaves "12345". A path that does not end that way gives an empty
// string.
std::string ProfilePic::userIdOf(const std::string& address) {
    std::string path = address;
    if (auto scheme = path.find("://"); scheme != std::string::npos) {
        // Searching from scheme + 3 skips the two slashes after the colon, so the first one found
        // starts the path. Without one there is no path, and so no id.
        auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "" : path.substr(slash);
    }
    // The last "/picture" that ends the path (a host path like "/pictures" is not it).
    auto query = path.find_first_of("?#");
    if (query != std::string::npos) path = path.substr(0, query);
    const std::string tail = "/picture";
    if (path.size() < tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0) return {};
    auto end = path.size() - tail.size();
    path = path.substr(0, end);
    auto start = path.rfind('/');
    return start == std::string::npos ? path : path.substr(start + 1);
}

void ProfilePic::cleanup() {
    if (loader_) {
        // The listener comes off before the loader is cleaned up, so a dropped load cannot reach
        // onFileReady. A load still waiting in pending_ is not touched here; load_pic deals with
        // it.
        loader_->removeEventListener(LoaderEvents::FILE_READY, this, &ProfilePic::onFileReady);
        loader_->cleanUp();
    }
    loading_.clear();
}

void ProfilePic::dispose(platform::Event& ev) { bitmapDispose(ev); }

void ProfilePic::load_pic(const std::string& pic_id, int width, int height, const std::string&, bool frame) {
    // The running load and the old picture and mask go first, so nothing of the previous address
    // stays in the box.
    cleanup();
    if (picture_) {
        if (picture_->parent()) removeChild(picture_);
        picture_.reset();
    }
    if (mask_) {
        if (mask_->parent()) removeChild(mask_);
        mask_.reset();
    }
    // -1 keeps the current size; other negative values become 0.
    if (width != -1) the_width = std::max(0, width);
    if (height != -1) the_height = std::max(0, height);

    if (!profile_bg) {
        profile_bg = Embed::getAssetAsBitmap("message_popup", true);
        // Index 0 keeps the background beneath everything added later.
        addChildAt(profile_bg, 0);
    }
    profile_bg->setWidth(the_width);
    profile_bg->setHeight(the_height);

    address_ = pic_id;
    std::string userId = userIdOf(pic_id);
    // A temporary id, or an address that is not a plain picture address: the placeholder alone.
    if (userId.rfind("VX", 0) == 0 || !platform::isSafeId(userId) || !isWebAddress(pic_id)) {
        // address_ already holds the refused address and startLoad reads it when it fires, so a
        // call still waiting from an earlier load_pic has to be dropped.
        if (pending_) pending_->kill();
        pending_.reset();
        removeSpinner();
        return;
    }

    showSpinner();
    // Restarting the delay on each call means a quick run of calls leads to one load, for the last
    // address given.
    if (pending_) pending_->kill();
    pending_ = platform::DelayedCall::call(QUIET_SECONDS, this, &ProfilePic::startLoad);

    if (frame) {
        platform::Rectangle box{0, 0, double(the_width), double(the_height)};
        if (!profile_frame)
            profile_frame = Embed::getAssetAsSprite9Grid("message_popup_frame", box);
        else
            Embed::setSprite9GridRect(*profile_frame, box);
        addChild(profile_frame);
    }
}

void ProfilePic::showSpinner() {
    // A spinner still showing is kept, but it is fitted again each time because the box may have
    // changed size.
    if (!spinner_) {
        spinner_ = makeSpinner();
        addChild(spinner_);
    }
    // Centred in the box, half the box's width across.
    spinner_->setScaleX(1);
    spinner_->setScaleY(1);
    // These bounds are in the spinner's own coordinates, and its artwork need not start at 0, so
    // the placement below subtracts the scaled middle of the drawing. With the_width 100 and
    // artwork from 0 to 40, the scale is 1.25 and x is 50 - 25 = 25.
    platform::Rectangle drawn = spinner_->getBounds(spinner_.get());
    if (drawn.width > 0 && drawn.height > 0 && the_width > 0) {
        double side = the_width / 2.0;
        spinner_->setScaleX(side / drawn.width);
        spinner_->setScaleY(side / drawn.height);
        spinner_->setX(the_width / 2.0 - spinner_->scaleX() * (drawn.x + drawn.width / 2));
        spinner_->setY(the_width / 2.0 - spinner_->scaleY() * (drawn.y + drawn.height / 2));
    }
}

void ProfilePic::removeSpinner() {
    if (spinner_ && spinner_->parent()) removeChild(spinner_);
    spinner_.reset();
}

void ProfilePic::startLoad() {
    // The call has fired, so the handle is dropped; a set pending_ stands for a load still
    // waiting.
    pending_.reset();
    // One loader is made on first use and reused, so its limits are set only here, ahead of its
    // first load.
    if (!loader_) {
        loader_ = platform::make<IMGUpdate>();
        loader_->limits.maxBytes = MAX_PICTURE_BYTES;
        loader_->limits.maxWidth = MAX_PICTURE_SIDE;
        loader_->limits.maxHeight = MAX_PICTURE_SIDE;
        // Widening the first factor makes the multiplication itself run in 64 bits.
        loader_->limits.maxPixels = std::uint64_t(MAX_PICTURE_SIDE) * MAX_PICTURE_SIDE;
    }
    // The listener is added for each load, and taken off by onFileReady or cleanup.
    loader_->addEventListener(LoaderEvents::FILE_READY, this, &ProfilePic::onFileReady);
    loading_ = address_;
    loader_->loadFile(address_, false, false);
}

void ProfilePic::onFileReady(platform::Event&) {
    loader_->removeEventListener(LoaderEvents::FILE_READY, this, &ProfilePic::onFileReady);
    loading_.clear();
    // The picture is taken out of the loader, so the loader no longer holds on to it once it is on
    // display.
    auto picture = loader_->response;
    loader_->response.reset();
    // Without a bitmap of positive size there is nothing to show and the scale below would divide
    // by zero, so the box stays as it is, spinner included.
    if (!picture || !picture->bitmapData()) return;
    const double pw = picture->bitmapData()->width(), ph = picture->bitmapData()->height();
    if (pw <= 0 || ph <= 0) return;

    // Cover: the box filled, the overflow cut; the remainder halved by a shift, rounding down.
    const double scale = std::max(the_width / pw, the_height / ph);
    picture->setScaleX(scale);
    picture->setScaleY(scale);
    // A 200 by 100 picture in a 100 by 100 box gets scale 1, so x is -100 >> 1 = -50 and 50 is cut
    // off on either side.
    picture->setX(static_cast<int>(the_width - pw * scale) >> 1);
    picture->setY(static_cast<int>(the_height - ph * scale) >> 1);
    picture->setSmoothing(true);
    disposeOnRemoval(*picture);

    removeSpinner();
    picture_ = picture;
    addChild(picture_);

    if (profile_frame && profile_frame->parent()) {
        addChild(profile_frame);  // back on top
        // With a frame, the mask is inset by Size::sf(5) on each side, which takes Size::sf(10)
        // off the width and height and keeps the picture clear of the box's edge.
        mask_ = platform::make<RectSpirte>(platform::Rectangle{double(Size::sf(5)), double(Size::sf(5)),
                                                               double(the_width - Size::sf(10)),
                                                               double(the_height - Size::sf(10))},
                                           0x000000, 1, Size::sf(40));
    } else {
        mask_ = platform::make<RectSpirte>(platform::Rectangle{0, 0, double(the_width), double(the_height)}, 0x000000, 1);
    }
    addChild(mask_);
    picture_->setMask(mask_);
    // Called last, when the picture and its mask are in place and the spinner is gone.
    image_loaded();
}
