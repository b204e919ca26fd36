#pragma once
// What the bot sees of a battle at one look, as a player reads the screen: the icons in the row
// (price label, lock mark, cool-down mask, drawn opacity), the coins, the support points and the
// population from the top bar's record, the units on the field by kind and place, the strike
// vehicles and the panels that stand in front of the field. Plain data: the policies decide from
// it alone, so a test can set one up by hand.
#include <optional>
#include <string>
#include <vector>

namespace bot {

struct IconView {
    std::string name;         // the icon's object name: "h1".."h5", "s1".."s3", "superBox"
    int price = 0;            // the price label (0 for the support box, which shows a count)
    bool locked = false;      // its lock mark shows
    bool ready = true;        // its cool-down mask has drained
    bool affordable = true;   // drawn opaque: the price is covered
};

struct UnitView {
    std::string kind;  // the object's name without "(Clone)" ("new_blademan", "zombie1")
    float x = 0;       // world units; heroes walk right, zombies left
};

struct Field {
    int coins = 0;
    int points = 0;        // support points (the flame)
    int boxes = 0;         // support boxes in stock
    int population = 0;    // heroes alive, counted against the cap
    int cap = 0;           // the population cap
    std::vector<IconView> icons;
    std::vector<UnitView> heroes;   // hired heroes and squad members
    std::vector<UnitView> zombies;  // every zombie on the field (the gate not among them)
    float houseX = -3;              // world x of the house
    float gateX = 3;                // world x of the gate
    bool tankDriving = false;       // the tank moved since the last look
    float tankX = 0, tankY = 0;     // where it is, to tap it
    bool tutorialShowing = false;   // the first night's tutorial is in front of the field
    bool boxPanelShowing = false;   // the support-box confirmation waits for an answer
    bool battleOver = false;        // the record says won or lost

    const IconView* icon(const std::string& name) const {
        for (const IconView& i : icons)
            if (i.name == name) return &i;
        return nullptr;
    }
};

}  // namespace bot
