#pragma once

// Distance and heading geometry between an attacker (start) and its goal (end) in a frame
// whose y axis points up. Results are kept until either end moves or turns.
class AIOperations
{
public:
    void setStartPosition(float x, float y, float rotation);
    void setEndPosition(float x, float y, float rotation);
    void updateInformations();

    float getDistanceBetween2Points() const { return m_distance; }
    float getRotationDifferenceBetween2Points() const { return m_rotationDifference; }
    bool shouldAttackerRotateRight() const { return m_rotateRight; }
    bool hasDifferentDirections() const { return m_differentDirections; }

    static float getPythagoras(float a, float b);
    static float getSquare(float a, float b);

private:
    float m_startX = 0;
    float m_startY = 0;
    float m_startRotation = 0;
    float m_endX = 0;
    float m_endY = 0;
    float m_endRotation = 0;
    float m_dx = 0;
    float m_dy = 0;
    float m_rotationDifference = 0;
    float m_distance = 0;
    bool m_startChanged = true;
    bool m_endChanged = true;
    bool m_rotateRight = false;
    bool m_differentDirections = false;
};
