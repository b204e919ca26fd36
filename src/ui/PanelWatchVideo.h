#pragma once
// The offer of two free crystals for a rewarded video ("PanelWatchVideo"), opened from the upgrade
// shop. Yes asks the advertising service itself (whatever the advert switch says) to show a video
// when one is ready, the offer staying open behind it; with none ready it asks for one to be loaded
// and shows the notice "adsNotReady", which OK closes together with the offer. The reward (type 1)
// is the hub's, when the video has been watched to the end.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace ui {

class PanelWatchVideo : public eng::Behaviour {
public:
    static constexpr const char* className = "PanelWatchVideo";
    static constexpr int kCrystalVideo = 1;  // GameData::rewarded_video_type of this offer

    eng::ObjectId header, title, notCachedTitle;  // text labels' objects; header may be absent
    eng::ObjectId btnYes, btnNo, btnOK;   // the buttons' labels
    eng::ObjectId notCached;              // the notice shown when no video is ready

    static void describe(eng::ClassBuilder<PanelWatchVideo>& c) {
        c.field("header", &PanelWatchVideo::header);
        c.field("title", &PanelWatchVideo::title);
        c.field("notCachedTitle", &PanelWatchVideo::notCachedTitle);
        c.field("btnYes", &PanelWatchVideo::btnYes);
        c.field("btnNo", &PanelWatchVideo::btnNo);
        c.field("btnOK", &PanelWatchVideo::btnOK);
        c.field("notCached", &PanelWatchVideo::notCached);
        c.message("OnClick", &PanelWatchVideo::OnClick);
        c.message("OnBack", &PanelWatchVideo::OnBack);
    }

    void start() override;
    // "btnYes", "btnNo", "btnOK" by the name of g; any other name does nothing.
    void OnClick(eng::ObjectId g);
    // The back key: OK on the notice, else no.
    void OnBack();

private:
    // The captions, from the language table.
    void labels();
};

}  // namespace ui
