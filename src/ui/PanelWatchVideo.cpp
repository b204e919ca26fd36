/*
 * Captions the offer and routes its buttons by object name. Yes consults the hub's isCachedVideo
 * flag and either shows a video or requests one and raises the notice; the other buttons only hide
 * things. No crystals are added here.
 */
#include "ui/PanelWatchVideo.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Localization.h"
#include "engine/World.h"
#include "ui/PanelHelpers.h"

namespace ui {

void PanelWatchVideo::start() {
    labels();
    // Registered after the first fill, so a later change of language runs labels again.
    core::Localization::follow(*this, &PanelWatchVideo::labels);
}

void PanelWatchVideo::labels() {
    using core::Localization;
    const eng::World& w = world();
    panels::setLabel(w, header, Localization::Get(world(), "videoHeader"));
    panels::setLabel(w, title, Localization::Get(world(), "videoRewardTip"));
    panels::setLabel(w, btnYes, Localization::Get(world(), "btnYes"));
    panels::setLabel(w, btnNo, Localization::Get(world(), "btnNo"));
    panels::setLabel(w, btnOK, Localization::Get(world(), "btnOK"));
    panels::setLabel(w, notCachedTitle, Localization::Get(world(), "adsNotReady"));
}

void PanelWatchVideo::OnClick(eng::ObjectId g) {
    const std::string name = panels::nameOf(world(), g);
    if (name == "btnYes") {
        // Recorded before the video can start, since its completion is judged by this type; the
        // shop's reset sets 2 in the same field.
        core::GameData::getInstance(world()).rewarded_video_type = kCrystalVideo;
        core::GameManager& hub = core::GameManager::getInstance(world());
        plat::Platform* platform = core::GameManager::configuredPlatform(world());
        if (!platform) return;
        if (hub.isCachedVideo) {
            platform->ads.showRewardedVideo(plat::AdService::kDefaultPlacement);
        } else {
            // The offer stays open under the notice.
            platform->ads.cacheRewardedVideo(plat::AdService::kDefaultPlacement);
            panels::show(world(), notCached, true);
        }
    } else if (name == "btnNo") {
        panels::show(world(), gameObject().id(), false);
    } else if (name == "btnOK") {
        // The notice is switched off by itself too; hiding the offer alone would leave it set to
        // show.
        panels::show(world(), notCached, false);
        panels::show(world(), gameObject().id(), false);
    }
}

void PanelWatchVideo::OnBack() {
    // OK on the notice and no on the offer both close the offer; the notice goes with it.
    panels::show(world(), notCached, false);
    panels::show(world(), gameObject().id(), false);
}

}  // namespace ui
