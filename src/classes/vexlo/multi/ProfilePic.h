#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/DisplayObject.h"
#include "platform/tween/DelayedCall.h"

class IMGUpdate;
class RectSpirte;
namespace platform {
class Bitmap;
}

// A square box with one player's public profile picture: a placeholder and a spinner while it
// is on its way, fetched one quiet second after the last request so a scrolling row fetches
// only the player it shows last. Never stored. A temporary id ("VX...") or an id that may not
// go into an address requests nothing. Make it with platform::make.
class ProfilePic : public platform::Sprite {
public:
    static constexpr double QUIET_SECONDS = 1;
    // Caps on a downloaded picture.
    static constexpr std::size_t MAX_PICTURE_BYTES = 2u << 20;
    static constexpr int MAX_PICTURE_SIDE = 2048;

    ProfilePic();
    ~ProfilePic() override;

    // pic_id: the picture's address (picture host, "/", user id, "/picture?type=..."); -1 keeps
    // the previous box size; frame: the framed large look.
    void load_pic(const std::string& pic_id, int the_width = -1, int the_height = -1,
                  const std::string& user_status = "", bool frame = false);
    // Stops listening to the picture loader.
    void cleanup();

    int the_width = 0;
    int the_height = 0;

    // For tests and callers' layouts.
    const std::shared_ptr<platform::DisplayObject>& spinner() const { return spinner_; }
    const std::shared_ptr<platform::Bitmap>& picture() const { return picture_; }
    bool loadPending() const { return pending_ && pending_->active(); }
    // The address of the download under way, or empty.
    const std::string& loading() const { return loading_; }

    // The user id in a picture address: the path part before "/picture" after the host.
    static std::string userIdOf(const std::string& address);

protected:
    virtual void image_loaded() {}
    // Frees the pixels of the picture that leaves the display.
    void dispose(platform::Event& ev);

    std::shared_ptr<platform::Bitmap> profile_bg;
    std::shared_ptr<platform::Sprite> profile_frame;

private:
    void startLoad();
    void onFileReady(platform::Event&);
    void showSpinner();
    void removeSpinner();

    std::shared_ptr<platform::DisplayObject> spinner_;
    platform::DelayedCallHandle pending_;
    std::shared_ptr<platform::Bitmap> picture_;
    std::shared_ptr<RectSpirte> mask_;
    std::shared_ptr<IMGUpdate> loader_;
    std::string address_;
    std::string loading_;
};
