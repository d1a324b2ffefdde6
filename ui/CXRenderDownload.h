#pragma once

#include <memory>
#include <string>

struct _MyBitmap;

// The cross-promotion strip of the title screen and of the shop's main page:
// the promoted game's picture, its text and a blinking gold-bonus line; a tap
// opens its store page and grants the one-time bonus 1. One object lives for
// the whole run (CXSystemInitial), so the tick and the tap carry over between
// screens. It also keeps the version texts and the sale flag that the HTTP
// layer reads for the title and the gem page.
class CXRenderDownload {
public:
    static constexpr int ID_LAYOUT_TITLE = 0;
    static constexpr int ID_LAYOUT_SHOP = 1;
    static constexpr int ID_REWARD_ADV = 1;  // CXGameReward's bonus for the tap
    // The bonus line is hidden for the first kBlinkHidden ticks of every kBlinkPeriod.
    static constexpr int kBlinkPeriod = 70;
    static constexpr int kBlinkHidden = 10;

    CXRenderDownload();
    ~CXRenderDownload();
    CXRenderDownload(const CXRenderDownload&) = delete;
    CXRenderDownload& operator=(const CXRenderDownload&) = delete;

    void Initialize() {}
    // Input of the layout in m_iLayout (the caller sets it first); also asks
    // for the promoted game's picture once its name is known.
    void MoveAdv();
    void DrawAdv();
    // Frees the picture.
    void Release();

    // The promoted game's store page, or "" when m_strAOS is not a package
    // token (logged): only a plain token goes into the address.
    std::string GetStoreAddress() const;
    // The blinking bonus line is up this tick: no tap yet, bonus 1 not yet
    // granted (also in an earlier run), and not in the line's dark ticks.
    bool ShowsBonusLine() const;
    // Takes the picture (owned); null keeps the list inactive. A bitmap that
    // shows the texture already held only drops its wrapper.
    void SetPicture(_MyBitmap* bitmap);

    _MyBitmap* m_pAdvBitmap = nullptr;  // owned; null: the list is inactive
    std::string m_strIOS;               // iOS store entry; kept, not used
    std::string m_strAOS;               // Android entry: the package's last component
    std::string m_strAdvText;           // three lines, each followed by a blank (title)
    std::string m_strAdvLines;          // the same, each followed by a line break (shop)
    std::string m_strVersionIOS;
    std::string m_strVersionAOS;  // the title reads it as a number ("104" for 1.0.4)
    int m_iLayout = ID_LAYOUT_TITLE;
    int m_nAdvTick = 0;  // MoveAdv calls made while a picture is present
    int m_bAdvTapped = 0;
    int m_iOffSale = 0;

    // The server's data folder address (ending in '/'), where the promoted
    // game's picture m_strAOS + ".png" lies; a setting given at start. While
    // it is empty no picture is fetched.
    std::string m_strAdvFolder;

private:
    void RequestPicture();

    std::string m_strPictureName;  // the picture asked for last ("" = none yet)
    // Cleared by the destructor: an answer arriving later finds it and drops
    // the picture instead of writing into a deleted list.
    std::shared_ptr<CXRenderDownload*> m_pSelf;
};
