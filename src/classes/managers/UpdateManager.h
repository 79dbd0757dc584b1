#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/net/Http.h"
#include "platform/tween/DelayedCall.h"
#include "tesmo/mobile/updates/XmlRoot.h"

// The start-up content update: asks the content host for its content version and, when it is
// newer than the saved one, fetches the files its manifest lists as newer, one after another,
// into the storage folder. Every way the run goes ends in exactly one "complete". The manifest
// and the saved version are written only after every queued file is stored, so a run that
// fails part-way is repeated in full at the next start. Make it with platform::make.
class UpdateManager : public platform::EventDispatcher {
public:
    struct Timing {
        // On the frame clock, as the app waits for the version.
        double versionTimeoutSeconds = 5;
        // Every request's own limit (the version's too, behind the wait above).
        double requestTimeoutMs = 10000;
        double pauseSeconds = 0.1;
    };

    UpdateManager();
    explicit UpdateManager(Timing timing);
    ~UpdateManager() override;

    // Starts the run; a second call does nothing.
    void update_xmls();

private:
    struct QueuedFile {
        std::string global;
        std::string local;
    };

    void onVersion(const platform::HttpResponse& reply);
    void onVersionTimeout();
    void onManifest(const platform::HttpResponse& reply);
    void queueNewer();
    void downloadNext();
    void onDownloaded(bool stored);
    void storeManifest();
    void end();
    std::weak_ptr<UpdateManager> weakSelf();

    Timing timing_;
    bool started_ = false;
    bool ended_ = false;
    long long hostVersion_ = 0;
    XmlRoot hostManifest_;
    std::vector<QueuedFile> queue_;
    std::size_t position_ = 0;
    platform::HttpHandle request_;
    platform::DelayedCallHandle timeout_;
    platform::DelayedCallHandle pause_;
};
