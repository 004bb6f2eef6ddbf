// The process-wide latch bytes that turn a held key into one press. One byte per
// physical key, shared by every reader of that key and kept across scene changes:
// a press used by one reader is no new press for any other until a reader has
// seen the key up.
//
// Keys and buttons are polled where they are used: a key is held in a frame when
// bit 15 of GetAsyncKeyState is set.
#pragma once

class C_KeyLatch {
public:
    static C_KeyLatch& GetInstance();

    // True while the key is known to be held since the press it produced.
    bool Space = false;      // VK_SPACE: the player's jump
    bool LeftButton = false; // VK_LBUTTON: title click, sword attack, clear and game-over clicks
    bool Delete = false;     // VK_DELETE: back to the title from the game

    // Whether `virtualKey` is held now.
    static bool IsHeld(int virtualKey);

    // The latch rule, applied by a reader where it reads its key: polls the key;
    // up clears the latch; held with the latch clear sets it and is the one press
    // (true); held with the latch set is no press.
    static bool TakePress(bool& latch, int virtualKey);

    C_KeyLatch(const C_KeyLatch&) = delete;
    C_KeyLatch& operator=(const C_KeyLatch&) = delete;

private:
    C_KeyLatch() = default;
};
