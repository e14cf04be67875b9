/*
 * Lays out two rows of cloud sprites, registers them with the parallax at low ratios and drifts
 * them left on each tick. Each row's vector stays in left-to-right order, and cloudsUpdate relies
 * on that: it reads the row's ends from the front and back entries and reorders the vector
 * whenever it moves a sprite to the other end.
 */
#include "home/CloudsLayer.h"

#include <string>

#include "engine/Rand.h"
#include "engine/Stage.h"
#include "scenekit/DocParallax.h"
#include "scenekit/LHSprite.h"

CloudsLayer* CloudsLayer::create(old::DocParallax* parallax) {
    return eng::make<CloudsLayer>(parallax);
}

bool CloudsLayer::init(old::DocParallax* parallax) {
    if (!eng::Plane::init()) {
        return false;
    }
    _parallax = parallax;
    const float h = contentSize().h;

    for (int i = 0; i < 2; ++i) {
        old::LHSprite* cloud = old::LHSprite::spriteWithName("bottom_clouds", kSheet, kSpriteDocument);
        if (cloud == nullptr) {
            break;
        }
        // The second copy is mirrored, so the two meet at matching edges.
        cloud->setFlipX(i == 1);
        if (_parallax != nullptr) {
            _parallax->addNode(cloud, eng::P2(0.2f, 0.f));
        }
        cloud->setAnchor(eng::P2(0.f, 0.4f));
        cloud->setPosition(static_cast<float>(i) * cloud->contentSize().w, h * 0.5f);
        addChild(cloud);
        _bottom.emplace_back(cloud);
    }

    float x = 0.f;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "top_clouds" + std::to_string(i % 4 + 1);
        old::LHSprite* cloud = old::LHSprite::spriteWithName(name, kSheet, kSpriteDocument);
        if (cloud == nullptr) {
            continue;
        }
        if (_parallax != nullptr) {
            _parallax->addNode(cloud, eng::P2(0.4f, 0.f));
        }
        cloud->setAnchor(eng::P2(0.f, 1.f));
        cloud->setPosition(x, h - 40.f);
        addChild(cloud);
        _top.emplace_back(cloud);
        // Reached only when a sprite was made, so a missing one leaves no hole in the row.
        x += kMinGap + eng::Rand::unit() * (kMaxGap - kMinGap);
    }
    return true;
}

void CloudsLayer::onEnter() {
    eng::Plane::onEnter();
    scheduleTick();
}

void CloudsLayer::onExit() {
    unscheduleTick();
    eng::Plane::onExit();
}

void CloudsLayer::tick(float dt) {
    cloudsUpdate(_top, kTopSpeed, kMinGap, kMaxGap, dt);
    cloudsUpdate(_bottom, kBottomSpeed, 0.f, 0.f, dt);
}

void CloudsLayer::cloudsUpdate(std::vector<eng::Ptr<old::LHSprite>>& list, float speed, float minGap,
                               float maxGap, float dt) {
    for (const auto& cloud : list) {
        cloud->setPositionX(cloud->positionX() - speed * dt);
    }
    if (list.size() < 2) {
        return;
    }
    float gap = minGap;
    // Equal limits, as for the bottom row, keep the gap exact.
    if (minGap < maxGap) {
        gap += eng::Rand::unit() * (maxGap - minGap);
    }
    old::LHSprite* first = list.front().get();
    old::LHSprite* last = list.back().get();
    const float left = first->toWorld(eng::P2(0.f, 0.f)).x;
    const float right = last->toWorld(eng::P2(last->contentSize().w, 0.f)).x;
    const float windowWidth = eng::Stage::instance()->windowSize().w;
    // The layer spans the window from x 0, so window and layer x agree.
    if (right < windowWidth) {
        // The row's right end has come into view, so the front cloud goes beyond it. With right
        // 900, gap 200 and anchor 0 its new x is 1100.
        first->setPositionX(right + gap + first->contentSize().w * first->anchor().x);
        eng::Ptr<old::LHSprite> moved = list.front();
        list.erase(list.begin());
        list.push_back(moved);
    } else if (left > 0.f) {
        // Needed when the parallax pushes the row right. With left 30, gap 150, width 300 and
        // anchor 0, x becomes -420, which puts the cloud's right edge at -120.
        last->setPositionX(left - gap - last->contentSize().w * (1.f - last->anchor().x));
        eng::Ptr<old::LHSprite> moved = list.back();
        list.pop_back();
        list.insert(list.begin(), moved);
    }
}
