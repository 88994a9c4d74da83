// The content check: loads every scene's scripts in the order the scenes
// read them, through the game's own readers (graphics and AV resource
// scripts, property scripts, enemy maps, chip maps), and checks every name
// the code looks up: that it exists, is of the right kind, is defined in the
// right script ("own": the script itself; "layer": any script the scene read
// before), that numbered series are long enough and made of one script's
// consecutive entries, that property scripts name only resources of the
// common and stage scripts, that each scene stays within the 128 sound slots,
// that every boss-data key names a property of its stage, and the fixed
// property names of stage 4 and the ending.
//
// Series rule: a series "X" x n is the entries at index(X) + 0 ... n - 1; each
// must be an entry of the same kind from the same script whose name starts
// with X's stem (X without its trailing digits), so "SCORE_0" x 10 wants
// SCORE_0 ... SCORE_9 and "Boost00" x 3 wants Boost00, Boost01, Boost02.
//
// The caller sets up the graphics layer, the sound unit and the movie layer
// (as the game does) and makes the working folder current.
#pragma once
#include <string>
#include <vector>

struct ContentFault {
    std::string file;
    int line = 0; // 0 when the name is missing altogether
    std::string name;
    std::string message;
    std::string Text() const;
};

class CContentCheck {
public:
    // Limits a run to some scenes ("title", "select", "ranking", "config",
    // "nameentry", "stage1" ... "stage6", "viewer", "ending") and characters
    // (0 Zounds, 1 Sayuki, 2 Misaki, 3 Hitomi); empty lists mean all.
    void SetScenes(std::vector<std::string> scenes) { m_scenes = std::move(scenes); }
    void SetCharacters(std::vector<int> characters) { m_characters = std::move(characters); }

    // Runs every scene; returns the faults, each once, in file order.
    std::vector<ContentFault> Run();
    // Checks that did not run because their files are not part of the set
    // yet (they run as soon as the files exist).
    const std::vector<std::string>& Waiting() const { return m_waiting; }

private:
    std::vector<std::string> m_waiting;
    std::vector<std::string> m_scenes;
    std::vector<int> m_characters;
};

// Files the set may still lack: their checks wait for them.
bool IsPendingContentFile(const std::string& path);
