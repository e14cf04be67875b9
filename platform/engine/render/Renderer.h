#pragma once

#include "engine/Geometry.h"
#include "engine/RenderQueue.h"

#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace eng {

class Bitmap;
class GraphNode;

// The drawing back end over SDL's 2D renderer. Visits draw through it: triangles in world space are mapped
// to the pixels of the current target (the screen, an offscreen target or a mask layer), consecutive
// triangles of one surface go out in one geometry call, and the scissor and mask stacks live here.
// Everything blends with straight-alpha "over"; offscreen pixels therefore hold premultiplied colour,
// which the read-backs undo. Use on the drawing thread only.
class Renderer : public RenderQueue {
public:
    // The software renderer drawing into memory: no window, no video driver, deterministic.
    static std::unique_ptr<Renderer> createHeadless(int pixelWidth, int pixelHeight);
    // A renderer for a window: accelerated, or the software one.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, bool accelerated);
    // The most recently made renderer that is still alive, or nullptr.
    static Renderer* current();
    // current(), or else a small headless renderer made on first use and kept for the process, so that
    // offscreen drawing works without a window.
    static Renderer* shared();

    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // True while the renderer with this address and serial still exists (addresses get reused).
    static bool alive(const Renderer* renderer, unsigned long long serial);
    unsigned long long serial() const { return serial_; }

    SDL_Renderer* sdl() const { return renderer_; }
    bool software() const { return software_; }
    int pixelWidth() const;
    int pixelHeight() const;

    // One frame of the stage onto the screen: clear, running scene, notification node. Call present() after.
    void renderStage(const RGBA8& clearColor = RGBA8(0, 0, 0, 255));
    void present();
    // Clears the current target (the clip does not apply).
    void clear(const RGBA8& color);
    // Visits `node` into the current target as a root under `parentWorld`.
    void drawNode(GraphNode* node, const Xform& parentWorld = Xform());
    // Sends queued triangles to SDL.
    void flush();
    // The screen's pixels, rows top-down (only the screen: not valid while a target is pushed).
    Bitmap* readScreen();

    // Offscreen targets: drawing goes to `texture` (pw x ph pixels, `pixelsPerPoint` pixels per world unit)
    // until the matching popTarget().
    bool pushTarget(SDL_Texture* texture, int pw, int ph, float pixelsPerPoint);
    void popTarget();
    // Reads a rectangle of `texture` (a target texture; rows top-down from `y` counted from the top) as RGBA
    // with straight alpha.
    bool readTexture(SDL_Texture* texture, int x, int y, int w, int h, uint8_t* rgba);

    // Geometry calls made since the last renderStage()/resetStats().
    size_t drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }

    // RenderQueue
    void drawTriangles(Surface* surface, const DrawVertex* vertices, size_t vertexCount, const int* indices,
                       size_t indexCount) override;
    void pushClip(const Box& worldRect) override;
    void popClip() override;
    bool beginMask() override;
    void beginMaskContent() override;
    void endMask(float alphaThreshold, bool inverted) override;

private:
    struct ClipRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Target {
        SDL_Texture* texture = nullptr;  // null: the screen
        int pw = 0;
        int ph = 0;
        float sx = 1.f;  // pixels per world unit
        float sy = 1.f;
        std::vector<ClipRect> clips;
    };
    struct MaskLayers {
        SDL_Texture* stencil = nullptr;
        SDL_Texture* content = nullptr;
        int pw = 0;
        int ph = 0;
    };

    Renderer(SDL_Renderer* renderer, SDL_Surface* memory, bool software);
    // Queues one triangle of vertices already in vertices_, cutting it where the back end needs smaller ones.
    void addTriangle(int a, int b, int c);
    void resetScreenTarget();
    void bindTarget(const Target& t);
    void applyClip(const Target& t);
    bool clipEmpty() const;
    MaskLayers* maskLayers(size_t depth, int pw, int ph);

    unsigned long long serial_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* memory_ = nullptr;  // the headless output
    bool software_ = false;
    std::vector<Target> targets_;
    std::vector<MaskLayers> maskPool_;
    size_t maskDepth_ = 0;
    SDL_Texture* composite_ = nullptr;
    int compositeW_ = 0;
    int compositeH_ = 0;

    Surface* batchSurface_ = nullptr;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    size_t drawCalls_ = 0;
};

}  // namespace eng
