#pragma once
// The crowded field in a bare Box2D world, doing per step what the engine's world does for the same
// field with none of the engine around it: kinematic unit bodies moved by SetTransform, the same
// detection box queries on the same schedule, the same relaunches of the bodies in flight, and one
// world step.
#include <memory>
#include <utility>
#include <vector>

#include "CrowdedField.h"

class b2World;
class b2Body;

namespace bench {

class BareCrowdedField {
public:
    explicit BareCrowdedField(const CrowdedField& field);
    ~BareCrowdedField();

    void step();
    long long detections() const { return detections_; }

private:
    struct Unit {
        UnitLayout layout;
        b2Body* body;
        int countdown;
    };
    struct Flyer {
        FlyerLayout layout;
        b2Body* body;
        int age;
    };
    void detect(const Unit& u);

    std::unique_ptr<b2World> world_;
    std::vector<Unit> units_;
    std::vector<Flyer> flyers_;
    std::vector<std::pair<float, b2Body*>> found_;  // (distance squared, body)
    const b2Body* target_ = nullptr;  // nearest unit of the other side at the last detection
    long long detections_ = 0;
};

}  // namespace bench
