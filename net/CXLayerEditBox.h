#pragma once

#include <string>

#include "platform/Node.h"

class CXEditBox;

// The nickname editor of the shop's options page: a layer (tag 102 under
// the game's layer) carrying one edit box (tag 101). Confirming a text
// without spaces uploads it as the user-info key "MyNickName" and makes it
// the live nickname; a text with a space is refused with an alert.
class CXLayerEditBox : public pf::Layer {
public:
    static constexpr int ID_TAG = 102;
    static constexpr int ID_NICKNAME_CHARS = 8;
    static constexpr const char* kSpaceAlert = "Your name has spaces.";
    static constexpr const char* kAlertTitle = "Alert";

    // Builds the box with the live nickname as its placeholder.
    void Initialize();
    // The box's Return: checks and stores its text.
    void OnReturn();
    // Hidden while the credits show; a hidden box takes no text.
    void SetShown(bool shown);
    CXEditBox* GetEditBox() const;
};
