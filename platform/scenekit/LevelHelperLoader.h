#pragma once

#include "engine/Geometry.h"
#include "engine/Ptr.h"
#include "scenekit/PValue.h"

#include <string>
#include <vector>

namespace eng {
class GraphNode;
}

namespace old {

class DocParallax;
class LHBatch;
class LHLayer;
class LHSprite;

// Loads a scene document. The constructor only parses; addObjectsToWorld() builds the nodes, so a subclass
// may edit the parsed tree (document()) in between. A missing or unreadable document is an empty tree:
// every lookup answers none. The loader owns what it built: destroying it removes the document's nodes
// from the scene graph.
class LevelHelperLoader {
public:
    explicit LevelHelperLoader(const std::string& path);
    virtual ~LevelHelperLoader();
    LevelHelperLoader(const LevelHelperLoader&) = delete;
    LevelHelperLoader& operator=(const LevelHelperLoader&) = delete;

    const std::string& path() const { return path_; }
    // True when the file was read as a property-list dictionary.
    bool isLoaded() const { return document_.isDict(); }

    // Builds every node of the document inside `layer` (top-level nodes, such as "MAIN_LAYER", become its
    // children). `world` is the physics world, which this kit does not use. Builds once; a second call
    // does nothing.
    void addObjectsToWorld(void* world, eng::GraphNode* layer);
    bool objectsCreated() const { return created_; }

    LHLayer* layerWithUniqueName(const std::string& name) const;
    LHSprite* spriteWithUniqueName(const std::string& name) const;
    LHBatch* batchWithUniqueName(const std::string& name) const;
    DocParallax* parallaxNodeWithUniqueName(const std::string& name) const;
    std::vector<LHBatch*> batchesWithTag(int tag) const;
    std::vector<LHSprite*> allSprites() const;
    std::vector<LHLayer*> allLayers() const;
    std::vector<LHBatch*> allBatches() const;

    // The "GameWorld" rectangle and its size, scaled by the conversion ratio.
    eng::Box gameWorldRect() const;
    eng::Sz gameWorldSize() const;
    // "SafeFrame": the document's screen size, or the window size when the document gives none.
    eng::Sz safeFrame() const;
    // "BackgroundColor" (x, y and width carry red, green and blue).
    eng::RGB8 backgroundColor() const;

    // Removes a parallax node of this document from the scene graph and from the loader.
    void removeParallaxNode(DocParallax* parallax, bool cleanup = true);

    // Where a document point is shown: (x, window height - y), scaled by the conversion ratio.
    static eng::P2 toWindow(const eng::P2& documentPoint);

protected:
    // The parsed document, editable until addObjectsToWorld().
    kit::PValue& document() { return document_; }
    const kit::PValue& document() const { return document_; }
    // The "NODES_INFO" array, or nullptr when the document has none.
    kit::PValue::Array* nodesInfo();

private:
    eng::GraphNode* buildNode(const kit::PValue& info, eng::GraphNode* parent, LHBatch* batch, int depth);
    LHLayer* buildLayer(const kit::PValue& info, eng::GraphNode* parent, int depth);
    LHBatch* buildBatch(const kit::PValue& info, eng::GraphNode* parent, int depth);
    LHSprite* buildSprite(const kit::PValue& info, eng::GraphNode* parent, LHBatch* batch, int depth);
    void buildChildren(const kit::PValue& info, eng::GraphNode* node, LHBatch* batch, int depth);
    void buildParallaxes(eng::GraphNode* layer);
    void startAtLaunch();
    std::vector<eng::P2> pathPoints(const std::string& name) const;

    std::string path_;
    kit::PValue document_;
    bool created_ = false;
    int untitledLayers_ = 0;
    int untitledSprites_ = 0;

    std::vector<eng::Ptr<eng::GraphNode>> topLevel_;
    std::vector<eng::Ptr<LHLayer>> layers_;
    std::vector<eng::Ptr<LHBatch>> batches_;
    std::vector<eng::Ptr<LHSprite>> sprites_;
    std::vector<eng::Ptr<DocParallax>> parallaxes_;
    std::vector<eng::Ptr<LHSprite>> animateAtStart_;
};

}  // namespace old
