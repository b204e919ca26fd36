/*
 * Runs the fade as a small state machine: a request stores the code and raises one of two flags,
 * the physics step moves the alpha while a flag is up, and full black triggers the scene load. The
 * code travels through the session rather than through a member, so it must be stored before the
 * darkening ends. The cover is looked up by id on each use, and the alpha is counted even when
 * there is no image.
 */
#include "ui/PanelFade.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameSession.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/UiImage.h"
#include "engine/World.h"

namespace ui {

namespace {

eng::UiImage* imageOf(const eng::World& world, eng::ObjectId id) {
    const eng::GameObject* o = world.get(id);
    return o ? o->get<eng::UiImage>() : nullptr;
}

}  // namespace

int& PanelFade::returnType(const eng::World& world) { return core::GameSession::of(world).returnType; }

PanelFade::Target PanelFade::targetOf(int code) {
    switch (code) {
    case -1: return {"Game", true};
    case 1: return {"MainMenu", true};
    case 2: return {"LevelMenu", true};
    case 3: return {"Game", false};
    default: return {nullptr, false};
    }
}

void PanelFade::awake() {
    // Stays null when the object carries no UiImage; fadeIn and fadeOut then look again before
    // they start.
    image = gameObject().get<eng::UiImage>() ? gameObject().id() : eng::ObjectId{};
    isFadeIn = false;
    isFadeOut = false;
    showImage(false);
}

void PanelFade::returnTitle(int cType) {
    core::GameManager::getInstance(world()).stopAllSFX();
    // loadTarget reads this back once the screen is black, so a second request during the
    // darkening replaces the target and restarts the fade from alpha 0.
    returnType(world()) = cType;
    fadeIn();
}

void PanelFade::fadeIn() {
    // A message may come before this object's start: take the image now.
    if (!image && gameObject().get<eng::UiImage>()) image = gameObject().id();
    showImage(true);
    isFadeIn = true;
    // Each direction clears the other's flag, so fixedUpdate never raises and lowers the alpha in
    // the same step.
    isFadeOut = false;
    setAlpha(0);
}

void PanelFade::fadeOut() {
    if (!image && gameObject().get<eng::UiImage>()) image = gameObject().id();
    showImage(true);
    isFadeIn = false;
    isFadeOut = true;
    setAlpha(1);
}

void PanelFade::exit() {
    // A scene that leaves the field empty still gets its exit panel by its usual name.
    if (!world().exists(panelExit))
        if (const eng::GameObject* o = world().findByPath("PanelExit")) panelExit = o->id();
    if (eng::GameObject* o = world().get(panelExit)) world().setActive(*o, true);
}

void PanelFade::fixedUpdate() {
    if (isFadeOut) {
        setAlpha(currentAlpha() - kAlphaPerStep);
        if (currentAlpha() <= 0) {
            // The last step can land below zero; the clamp leaves exactly 0 before the cover is
            // switched off.
            setAlpha(0);
            isFadeOut = false;
            showImage(false);
        }
    }
    if (isFadeIn) {
        setAlpha(currentAlpha() + kAlphaPerStep);
        if (currentAlpha() >= 1) {
            setAlpha(1);
            // Lowered before the load so that later steps of this object do not load again. The
            // image stays on, which keeps the screen black until the scene changes.
            isFadeIn = false;
            // The reset happens for every code, even one that names no scene.
            core::GameData::getInstance(world()).init();
            loadTarget();
        }
    }
}

void PanelFade::loadTarget() {
    // A change of scene is where a phone app's store would be saved: what the player earned in the
    // scene that ends is on disk before the next one starts.
    if (plat::Platform* p = core::GameManager::configuredPlatform(world()))
        if (!p->store.flush()) log().error("settings: the store could not be written");
    const int code = returnType(world());
    const Target t = targetOf(code);
    if (!t.scene) {
        log().warning("fade: code " + std::to_string(code) + " names no scene; the screen stays black");
        return;
    }
    if (t.background)
        world().loadSceneInBackground(t.scene);
    else
        world().loadScene(t.scene);
}

void PanelFade::setAlpha(float a) {
    // Kept beside the image's colour so that a fade without an image still counts its steps and
    // reaches the load.
    alpha_ = a;
    if (eng::UiImage* img = imageOf(world(), image)) img->color = eng::Color{0, 0, 0, a};
}

float PanelFade::currentAlpha() const {
    if (const eng::UiImage* img = imageOf(world(), image)) return img->color.a;
    return alpha_;
}

void PanelFade::showImage(bool on) {
    if (eng::UiImage* img = imageOf(world(), image)) img->enabled = on;
}

}  // namespace ui
