#pragma once
// A command made of steps run one after another: each step is a
// sub-command, and when it ends a continuation decides the next step or
// the command's end. The editing commands are written as such chains.

#include <functional>
#include <memory>
#include <utility>

#include "drawing/CadCommand.h"

class SequenceCommand : public CadCommand {
public:
    CadStep OnInput(const CadEvent& event) override { return Pump(m_sub->OnInput(event)); }

protected:
    using Then = std::function<CadStep(int16_t result)>;
    // Starts the sub-command; `then` receives its result. The sub-command
    // lives until `then` has returned, so `then` may read it.
    template <class Sub>
    CadStep Run(std::unique_ptr<Sub> sub, Then then) {
        m_sub = std::move(sub);
        m_then = std::move(then);
        return Pump(m_sub->Start());
    }

private:
    CadStep Pump(CadStep step) {
        if (!step.IsDone()) return step;
        std::unique_ptr<CadCommand> ended = std::move(m_sub);
        Then then = std::move(m_then);
        return then(step.Result());
    }

    std::unique_ptr<CadCommand> m_sub;
    Then m_then;
};

// One point of the current input source: its answer, and the point.
class AskPointCommand : public CadCommand {
public:
    CadStep Start() override { return CadStep::Wait(PointRequest(CadInputKind::GetPoint)); }
    CadStep OnInput(const CadEvent& event) override {
        m_x = event.x;
        m_y = event.y;
        return CadStep::Finish(event.answer);
    }
    double X() const { return m_x; }
    double Y() const { return m_y; }

private:
    double m_x = 0.0;
    double m_y = 0.0;
};
