/*
 * Declares the layer that receives the engine's frame, touch and key callbacks and passes them to
 * the current view.
 */
#pragma once

#include <vector>

#include "platform/Node.h"

// The game's one engine layer: every frame and every touch enters here.
class CXMainScene : public pf::Layer {
public:
    static pf::Scene* scene();
    // Static, so that the application delegate can call it without a layer at hand.
    static void ExitProgram();

    bool init() override;
    void draw() override;

    void onTouchesBegan(const std::vector<pf::Touch>& touches);
    void onTouchesMoved(const std::vector<pf::Touch>& touches);
    void onTouchesEnded(const std::vector<pf::Touch>& touches);
    void onTouchesCancelled(const std::vector<pf::Touch>& touches);
    void onKeyPressed(int key) {}
    void onKeyReleased(int key);

protected:
    // Protected because layers are given up with release(), not deleted directly.
    ~CXMainScene() override;

private:
    void deliverTouches(int phase, const std::vector<pf::Touch>& touches);
};
