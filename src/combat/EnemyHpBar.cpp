/*
 * Shows the gate's hit points and turns its fall into a won battle. Each frame update copies the
 * gate's hp to the bar's fill until EnemyBase::hurt sets gate_destroyed in the shared GameData;
 * then it sets the win flags, which also stop its own later frames.
 */
#include "combat/EnemyHpBar.h"

#include "combat/UnitFields.h"
#include "core/GameData.h"
#include "core/Localization.h"
#include "engine/GameObject.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "engine/World.h"

namespace combat {

void EnemyHpBar::describe(eng::ClassBuilder<EnemyHpBar>& c) {
    c.state("enemyHPbar", &EnemyHpBar::enemyHPbar);
    c.field("OriginHP", &EnemyHpBar::OriginHP);
    c.field("HP", &EnemyHpBar::HP);
    c.field("gate", &EnemyHpBar::gate);
    c.field("txtenemy", &EnemyHpBar::txtenemy);
    c.field("HPs", &EnemyHpBar::HPs);
    c.message("hurt", &EnemyHpBar::hurt);
}

void EnemyHpBar::start() {
    enemyHPbar = objectId();
    labels();
    core::Localization::follow(*this, &EnemyHpBar::labels);
}

void EnemyHpBar::labels() {
    if (eng::GameObject* label = world().get(txtenemy))
        if (auto* text = label->get<eng::UiText>()) text->setText(core::Localization::Get(world(), "enemy"));
}

void EnemyHpBar::update() {
    core::GameData& d = core::GameData::getInstance(world());
    if (d.isWin || d.isFail) return;
    if (!d.gate_destroyed) {
        // Read by field name, so the gate's class need not be known here; with OriginHP 2000, 1500
        // left fill 0.75 of the bar.
        const std::optional<float> hp = UnitFields::getFloat(world(), gate, "hp");
        eng::GameObject* bar = world().get(enemyHPbar);
        eng::UiImage* image = bar ? bar->get<eng::UiImage>() : nullptr;
        // Without a full value (test mode leaves it to the scene) there is no fraction to show.
        if (hp && image && OriginHP > 0) image->setFillAmount(*hp / OriginHP);
        return;
    }
    // Flags first: whatever the messages below reach already finds the battle won.
    d.isWin = true;
    d.isLock = true;
    // Zombies that die of this blow pay their usual rewards through die.
    for (eng::ObjectId enemy : world().findWithTag("enemy")) world().send(enemy, "hurt", eng::Value{kWinBlow}, true);
    if (const eng::GameObject* main = world().find("GameMain")) world().send(main->id(), "gameWin");
}

float EnemyHpBar::damageOf(const std::string& unitName) const {
    if (const HeroKind* hero = units_->heroBySpawnName(unitName)) return hero->gateDamage;
    if (unitName == "tank") return kTankDamage;
    return 0;
}

// Lowers HP alone, not the gate's own hp: a tank takes 1000 to 700. There is no floor at 0.
void EnemyHpBar::hurt(const std::string& unitName) { HP -= damageOf(unitName); }

}  // namespace combat
