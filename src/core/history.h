// Undo and Redo: the states a calculation went through, each kept whole,
// and the state shown among them.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

// The states of something changed step by step, oldest first. A step is
// kept whole (a copy of the state after it), so undoing and redoing only
// pick another state to show; a state compares with == to find a step that
// changes nothing. At most `most_steps` steps can be undone: the oldest
// state is let go when a step beyond them is recorded.
template <class State> class undo_history {
public:
    // A history whose only state is `first`: nothing to undo or redo.
    explicit undo_history(State first, std::size_t most_steps = 1000) : most_steps_(most_steps > 0 ? most_steps : 1)
    {
        states_.push_back(std::move(first));
    }

    // The state shown.
    const State& current() const { return states_[at_]; }

    // Records the state after a change as a new step. The steps undone
    // before it cannot be redone any more. A state equal to the one shown
    // is no step: returns false and records nothing.
    bool record(State next)
    {
        if (next == states_[at_])
            return false;
        states_.resize(at_ + 1);
        states_.push_back(std::move(next));
        ++at_;
        if (at_ > most_steps_) {
            states_.pop_front();
            --at_;
        }
        return true;
    }

    bool can_undo() const { return at_ > 0; }
    bool can_redo() const { return at_ + 1 < states_.size(); }

    // Goes one step back or forward and returns the state now shown; where
    // there is no step to go, stays and returns the state shown.
    const State& undo()
    {
        if (can_undo())
            --at_;
        return current();
    }
    const State& redo()
    {
        if (can_redo())
            ++at_;
        return current();
    }

private:
    std::size_t most_steps_;
    std::deque<State> states_;
    std::size_t at_ = 0;
};
