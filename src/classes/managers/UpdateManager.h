#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/net/Http.h"
#include "platform/tween/DelayedCall.h"
#include "tesmo/mobile/updates/XmlRoot.h"

// The start-up content update: asks the content host for its content version and, when it is
// newer than the saved one, fetches the files its manifest lists as newer, one after another,
// into the storage folder. Every way the run goes ends in exactly one "complete", an exception
// in any of its steps included. The manifest and the saved version are written only after every
// queued file is stored, so a run that fails part-way is repeated in full at the next start.
// The whole run is bounded: when the bound runs out the app starts with what is stored, and the
// next start, finding the same host version, fetches only the files this one did not (the
// files fetched so far are noted in a store of their own, "contentUpdate"). Temp files that a
// crash left in the content folders are removed when the run starts. Make it with
// platform::make.
class UpdateManager : public platform::EventDispatcher {
public:
    struct Timing {
        // On the frame clock, as the app waits for the version.
        double versionTimeoutSeconds = 5;
        // Every request's own limit (the version's too, behind the wait above).
        double requestTimeoutMs = 10000;
        double pauseSeconds = 0.1;
        // The whole run, on the frame clock like the waits above: a long manifest must not hold
        // the splash for minutes.
        double runSeconds = 20;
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
        std::string noted;  // how the resume note names this entry
    };

    void onVersion(const platform::HttpResponse& reply);
    void onVersionTimeout();
    void onManifest(const platform::HttpResponse& reply);
    void queueNewer();
    void downloadNext();
    void onDownloaded(bool stored);
    void storeManifest();
    void onRunOut();
    void end();
    // Runs a step; an exception in it ends the run as a failure would.
    template <class Step>
    void step(Step&& run);
    std::weak_ptr<UpdateManager> weakSelf();

    Timing timing_;
    bool started_ = false;
    bool ended_ = false;
    long long hostVersion_ = 0;
    std::vector<std::uint8_t> hostManifestBytes_;
    XmlRoot hostManifest_;
    std::vector<QueuedFile> queue_;
    std::vector<std::size_t> queuedAt_;  // each queued file's position in the host's manifest
    std::size_t position_ = 0;
    std::size_t resumed_ = 0;  // newer files a run cut short already fetched
    platform::HttpHandle request_;
    platform::DelayedCallHandle timeout_;
    platform::DelayedCallHandle pause_;
    platform::DelayedCallHandle bound_;
};
