#pragma once
// The fallen house's debris, on the scene object "housedestroy". The behaviour starts disabled; the
// house moves the object to where it stood, detaches it and enables this, and the burst runs when the
// behaviour first starts: ten pieces, each pushed up by 200..399 and sideways by 100..199 to the left
// (11 chances in 20) or to the right.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ObjectId.h"

namespace combat {

class houseCrisp : public eng::Behaviour {
public:
    // The pieces, found when the burst happens.
    eng::ObjectId p1, p2, p3, p4, p5, p6, p7, p8, p9, p10;

    static void describe(eng::ClassBuilder<houseCrisp>& c) {
        c.state("p1", &houseCrisp::p1);
        c.state("p2", &houseCrisp::p2);
        c.state("p3", &houseCrisp::p3);
        c.state("p4", &houseCrisp::p4);
        c.state("p5", &houseCrisp::p5);
        c.state("p6", &houseCrisp::p6);
        c.state("p7", &houseCrisp::p7);
        c.state("p8", &houseCrisp::p8);
        c.state("p9", &houseCrisp::p9);
        c.state("p10", &houseCrisp::p10);
    }

    // The burst: pieces dynamic, pushed, and the whole object removed two seconds later.
    void start() override;
};

}  // namespace combat
