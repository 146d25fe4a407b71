// A prompter that records every box and answers from a script (then "Anuluj").
#pragma once

#include "core/Prompter.h"

#include <deque>
#include <string>
#include <vector>

namespace lurax::test {

class ScriptedPrompter final : public IPrompter {
public:
    struct Box {
        std::string caption, text;
        int kind, buttons;
    };
    ScriptedPrompter() { SetPrompter(this); }
    ~ScriptedPrompter() override { SetPrompter(nullptr); }
    int PokazOkienko(const std::string& caption, const std::string& text, int kind, int buttons) override {
        boxes.push_back({caption, text, kind, buttons});
        if (answers.empty()) return mrAnuluj;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<int> answers;
    std::vector<Box> boxes;
};

}  // namespace lurax::test
