#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/PVRTVec.h"
#include "platform/Services.h"

// A one-line text box the game draws itself, fed by the keyboard through
// the platform's text input (pf::TextInput): a tap on the box starts
// typing, a tap elsewhere stops it, Return confirms. What is typed is kept
// to whole UTF-8 characters, at most m_iMaxChars of them and
// ID_TEXT_BYTES bytes, so a confirmed text always fits a 64-byte field
// with its terminator. The input method's text being composed shows after
// the typed text until it is committed.
class CXEditBox : public pf::Node {
public:
    static constexpr int ID_TAG = 101;
    static constexpr std::size_t ID_TEXT_BYTES = 63;

    // Design pixels, y down: the box's top-left corner and size.
    void Initialize(PVRTVec2 pos, PVRTVec2 size, const std::string& background);
    void SetPlaceHolder(const std::string& text) { m_strPlaceHolder = text; }
    void SetPlaceHolderColour(PVRTVec3 colour) { m_vPlaceHolderColour = colour; }
    void SetFontColour(PVRTVec3 colour) { m_vFontColour = colour; }
    void SetMaxLength(int chars) { m_iMaxChars = chars; }
    // Called when the player confirms with Return.
    void SetReturnHandler(std::function<void()> done) { m_onReturn = std::move(done); }

    const std::string& GetText() const { return m_strText; }
    const std::string& GetComposition() const { return m_strComposition; }
    const std::string& GetPlaceHolder() const { return m_strPlaceHolder; }
    bool IsEditing() const { return m_bEditing; }
    PVRTVec2 GetPos() const { return m_vPos; }
    PVRTVec2 GetSize() const { return m_vSize; }

    void StartEditing();
    void StopEditing();
    // A touch began at this design point (y down).
    void OnTouchBegan(PVRTVec2 at);
    // The events typed since the last frame.
    void OnTextInput(const std::vector<pf::TextInputEvent>& events);
    // Once per frame (the engine's only per-frame call to a node): takes
    // the typed events, then draws.
    void draw() override;

    // Text rules, UTF-8. Valid characters of `typed` without the line
    // breaks and other control characters (a tab stays).
    static std::string Sanitize(const std::string& typed);
    // Appends the whole characters of `typed` that still fit; false when
    // some did not.
    static bool Append(std::string& text, const std::string& typed, int maxChars, std::size_t maxBytes);
    // Removes the last character.
    static void EraseLast(std::string& text);
    static int CountChars(const std::string& text);

protected:
    ~CXEditBox() override;

private:
    void Draw();

    std::string m_strText;
    std::string m_strComposition;
    std::string m_strPlaceHolder;
    std::string m_strBackground;
    pf::Texture* m_pBackground = nullptr;  // the texture cache's
    PVRTVec2 m_vPos, m_vSize;
    PVRTVec3 m_vFontColour{255.0f, 255.0f, 255.0f};
    PVRTVec3 m_vPlaceHolderColour{255.0f, 255.0f, 255.0f};
    int m_iMaxChars = 0;
    bool m_bEditing = false;
    bool m_bBackgroundLogged = false;
    unsigned m_nFrame = 0;
    std::function<void()> m_onReturn;
};
