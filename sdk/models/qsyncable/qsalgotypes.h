#pragma once

// Working values of one keyed comparison.
namespace QSAlgoTypes {

enum Type { NoMove = 0, Insert = 1, Remove = 2, Move = 3 };

// What the comparison knows about one key.
struct State
{
    int posF = -1; // position in the old list
    int posT = -1; // position in the new list
    bool isMoved = false; // already moved forward
};

// The run of moved rows still being extended; pending exactly while posF >= 0.
struct MoveOp
{
    int posF = -1; // old position of the run's first row
    int from = -1; // current position of the run when it began
    int to = -1; // target position of its first row
    int count = 1;
};

} // namespace QSAlgoTypes
