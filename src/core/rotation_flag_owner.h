#pragma once
// What Utils needs of the application's delegate: a place for the rotation flag. The client's delegate
// (src/app) implements it, so core reaches the delegate through the launch's application without
// including the layer above.
class RotationFlagOwner {
public:
    virtual void setAllowRotation(bool allow) = 0;

protected:
    ~RotationFlagOwner() = default;
};
