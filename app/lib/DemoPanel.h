#pragma once
// The demo scene's panel logic: it counts the clicks of its buttons, remembers what they passed
// and writes it on a label. It shows scene authors how widgets bind to behaviour methods.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace app {

class DemoPanel : public eng::Behaviour {
public:
    eng::ObjectId label;     // an object with a UiText, set by the scene file
    int clicks = 0;
    int lastNumber = 0;      // the last whole number a button passed
    std::string lastObject;  // the name of the last widget that passed itself
    bool soundOn = false;    // the demo toggle's state, as its binding saw it

    static void describe(eng::ClassBuilder<DemoPanel>& c) {
        c.field("label", &DemoPanel::label);
        c.state("clicks", &DemoPanel::clicks);
        c.state("lastNumber", &DemoPanel::lastNumber);
        c.state("lastObject", &DemoPanel::lastObject);
        c.state("soundOn", &DemoPanel::soundOn);
        c.message("OnClick", &DemoPanel::onClick);
        c.message("OnPick", &DemoPanel::onPick);
        c.message("OnToggle", &DemoPanel::onToggle);
    }

    void start() override { show(); }
    void onClick(eng::ObjectId button);
    void onPick(int number);
    void onToggle(eng::ObjectId toggle);

private:
    void show();
};

}  // namespace app
