// Class: the base of every delegation interface whose class has no composed
// base class of its own. Objects of a dynamic product are deleted through
// their interface, so the destructor is virtual.
#ifndef VEXA_DYNAMIC_LAYERS_CLASS_H
#define VEXA_DYNAMIC_LAYERS_CLASS_H

class Class {
public:
  Class() = default;
  virtual ~Class() = default;
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;
};

#endif  // VEXA_DYNAMIC_LAYERS_CLASS_H
