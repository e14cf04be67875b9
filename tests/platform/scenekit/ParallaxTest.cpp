/*
 * Checks that a DocParallax moves its registered nodes by its own movement times a ratio for each
 * axis. Setting the position only records the move; the next tick of a running node hands the
 * difference since the last one to the registered nodes. Those nodes stay under their own parents,
 * and being registered is separate from being a child.
 */
#include "SceneFixtures.h"

#include "scenekit/DocParallax.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "scenekit/LevelHelperLoader.h"

namespace kittest {
namespace {

class ParallaxTest : public KitTest {};

PValue plainSprite(const char* name, const char* position) {
    return D({{"NodeType", S("LHSprite")},
              {"UniqueName", S(name)},
              {"TextureProperties", D({{"Position", S(position)}, {"SpriteSize", S("{10, 10}")}})}});
}

TEST_F(ParallaxTest, DocumentParallaxMovesChildrenByTheirRatios) {
    PValue doc =
        D({{"NODES_INFO",
            A({D({{"NodeType", S("LHLayer")},
                  {"UniqueName", S("MAIN_LAYER")},
                  {"Children", A({plainSprite("near", "{100, 100}"), plainSprite("far", "{200, 100}")})}})})},
           {"PARALLAX_INFO",
            A({D({{"UniqueName", S("Parallax")},
                  {"Sprites", A({D({{"SpriteName", S("near")}, {"Ratio", S("{1, 1}")}}),
                                 D({{"SpriteName", S("far")}, {"Ratio", S("{1.8, 1}")}})})}})})}});
    write("levels/p.plhs", doc);
    old::LevelHelperLoader loader("levels/p.plhs");
    loader.addObjectsToWorld(nullptr, scene);
    old::DocParallax* p = loader.parallaxNodeWithUniqueName("Parallax");
    ASSERT_NE(nullptr, p);
    old::LHSprite* nearSprite = loader.spriteWithUniqueName("near");
    old::LHSprite* farSprite = loader.spriteWithUniqueName("far");
    // Registered nodes keep their own parents.
    EXPECT_EQ(static_cast<eng::GraphNode*>(loader.layerWithUniqueName("MAIN_LAYER")), nearSprite->parent());

    // Both sprites start at window y 768 - 100 = 668. The move of (-100, 10) takes near to (0,
    // 678), and far, with ratio 1.8, to x 200 - 180 = 20.
    p->setPosition(eng::P2(-100.f, 10.f));
    loop.frames(1);
    EXPECT_EQ(eng::P2(0.f, 678.f), nearSprite->position());
    EXPECT_FLOAT_EQ(200.f - 180.f, farSprite->position().x);
    EXPECT_FLOAT_EQ(678.f, farSprite->position().y);

    // Relative: a hand-made move in between survives the next application.
    farSprite->setPosition(farSprite->position() + eng::P2(5.f, 0.f));
    // Only the change since the last application counts, again -100 in x and nothing in y. The
    // hand-moved sprite goes from 25 to 25 - 180 = -155, and near from 0 to -100.
    p->setPosition(eng::P2(-200.f, 10.f));
    p->tick(0.f);  // applies at once
    EXPECT_FLOAT_EQ(-100.f, nearSprite->position().x);
    EXPECT_FLOAT_EQ(25.f - 180.f, farSprite->position().x);

    loader.removeParallaxNode(p);
    EXPECT_EQ(nullptr, loader.parallaxNodeWithUniqueName("Parallax"));
}

TEST_F(ParallaxTest, ProgrammaticParallaxRegistersAndUnregisters) {
    // Built straight from a property dictionary, with no loader. The Ptr holds a reference of the
    // test's own, besides the one from the scene.
    eng::Ptr<old::DocParallax> p(old::DocParallax::create(D({{"ContinuousScrolling", S("false")},
                                                             {"Direction", S("0")},
                                                             {"Speed", S("0")},
                                                             {"UniqueName", S("")}})));
    ASSERT_TRUE(p);
    scene->addChild(p.get());
    eng::GraphNode* holder = eng::GraphNode::create();
    scene->addChild(holder);
    eng::GraphNode* a = eng::GraphNode::create();
    eng::GraphNode* b = eng::GraphNode::create();
    holder->addChild(a);
    holder->addChild(b);
    p->addNode(a, eng::P2(1.f, 1.f));
    // A ratio of 0 pins that axis: b moves by -10 * 1.8 = -18 in x and stays at 0 in y.
    p->addNode(b, eng::P2(1.8f, 0.f));
    EXPECT_FALSE(p->continuousScrolling());

    p->setPosition(eng::P2(-10.f, -10.f));
    loop.frames(1);
    EXPECT_EQ(eng::P2(-10.f, -10.f), a->position());
    EXPECT_FLOAT_EQ(-18.f, b->position().x);
    EXPECT_FLOAT_EQ(0.f, b->position().y);

    // Taking a node off the list leaves it with its parent and where it is.
    p->removeChild(b);
    EXPECT_FALSE(p->isRegistered(b));
    EXPECT_EQ(holder, b->parent());
    p->setPosition(eng::P2(-20.f, -10.f));
    loop.frames(1);
    EXPECT_FLOAT_EQ(-20.f, a->position().x);
    EXPECT_FLOAT_EQ(-18.f, b->position().x);

    // A node registered after a move follows only later moves.
    eng::GraphNode* c = eng::GraphNode::create();
    holder->addChild(c);
    p->setPosition(eng::P2(-50.f, -10.f));
    // The parallax already stands at -50 but has not ticked since -20. The pending -30 still
    // reaches a, while c starts from the position at registration and gets none of it.
    p->addNode(c, eng::P2(2.f, 1.f));
    p->tick(0.f);
    EXPECT_EQ(eng::P2(), c->position());
    EXPECT_FLOAT_EQ(-50.f, a->position().x);
}

TEST_F(ParallaxTest, NoMovementWhileNotRunning) {
    eng::Ptr<old::DocParallax> p(old::DocParallax::create(PValue::dict()));
    eng::Ptr<eng::GraphNode> a(eng::GraphNode::create());
    p->addNode(a.get(), eng::P2(1.f, 1.f));
    // This move is made before the parallax is in the scene. It must stay pending through the idle
    // frames, so that a receives the full 30 once the parallax runs.
    p->setPosition(eng::P2(30.f, 0.f));
    loop.frames(2);
    EXPECT_EQ(eng::P2(), a->position());
    scene->addChild(p.get());
    loop.frames(2);
    EXPECT_EQ(eng::P2(30.f, 0.f), a->position());
}

}  // namespace
}  // namespace kittest
