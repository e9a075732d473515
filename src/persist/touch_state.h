// What the character tables need to know about the fingers on the screen, to decide whether
// the device's touch pressure can be used. The input layer provides it; tests fake it.
#pragma once

struct TouchPoint {
  bool isDirect = true;  // a finger, not a pen or another indirect pointer
  float pressure = 1.0f;
};

class ITouchState {
 public:
  virtual ~ITouchState() = default;
  virtual int TouchCount() const = 0;
  virtual bool PressureSupported() const = 0;
  // Touch `index`, 0 <= index < TouchCount().
  virtual TouchPoint Touch(int index) const = 0;
};
