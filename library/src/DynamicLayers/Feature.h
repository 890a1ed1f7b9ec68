// Feature: the base of a dynamic product's product-line object.
//
// Every binding unit of a dynamic product has one class, named after the
// unit, derived from the product-line class (named after the equation),
// which derives from Feature. One object of each unit, stacked in
// equation order with AddLayer, is the product-line object: the program
// asks it for new objects (New_Shape(...)), and each unit's factory adds
// that unit's layer to them. `final` is the outermost unit object of the
// stack, `super_layer` the unit object below (null at the bottom, which
// nothing calls through).
//
// This header and the others of the feature vexadk.DynamicLayers are
// copied into the product as they are (the folder holds .notransform).
#ifndef VEXA_DYNAMIC_LAYERS_FEATURE_H
#define VEXA_DYNAMIC_LAYERS_FEATURE_H

#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

class Feature {
public:
  Feature() : final(this), super_layer(nullptr) {}
  // A unit object owns the units below it: deleting the product-line
  // object deletes the whole stack.
  virtual ~Feature() { delete super_layer; }
  Feature(const Feature&) = delete;
  Feature& operator=(const Feature&) = delete;

  // The unit's name as the equation writes it ("" for a bare Feature).
  virtual const char* GetLayerName() const { return ""; }
  // How many classes this unit adds a layer to.
  virtual int GetRoleCount() const { return 0; }
  // Not null when this unit adds a layer to the class `name`.
  virtual void* GetRole(const char* name) {
    (void)name;
    return nullptr;
  }
  // Whether the unit was composed with meta information.
  virtual bool HasMetaInfo() const { return false; }

  // Puts `unit` on top of the stack `below` (null for the first unit) and
  // answers the new product-line object, `unit` itself; every unit of the
  // stack gets it as its final object. A null unit leaves the stack as it
  // is.
  static Feature* AddLayer(Feature* below, Feature* unit) {
    if (!unit) return below;
    unit->super_layer = below;
    for (Feature* f = unit; f; f = f->super_layer) f->final = unit;
    return unit;
  }

  // The nearest unit, from this one down, that adds a layer to the class
  // `name`; null when none does.
  Feature* FindRole(const char* name) {
    for (Feature* f = this; f; f = f->super_layer)
      if (f->GetRole(name)) return f;
    return nullptr;
  }

  // Makes one layer object: Layer(final, spl, args...) when the layer has
  // such a constructor, otherwise Layer(final, spl). The constructor's
  // arguments come as a tuple (std::forward_as_tuple), so that a factory
  // without arguments and one with them are written alike.
  template <class Layer, class Final, class Line, class Args>
  static Layer* NewLayer(Final* final, Line& spl, Args&& args) {
    return std::apply(
        [&](auto&&... a) -> Layer* {
          if constexpr (std::is_constructible<Layer, Final*, Line&, decltype(a)...>::value) {
            return new Layer(final, spl, std::forward<decltype(a)>(a)...);
          } else {
            ((void)a, ...);
            return new Layer(final, spl);
          }
        },
        std::forward<Args>(args));
  }

  Feature* final;        // the outermost unit object
  Feature* super_layer;  // the unit object below; null at the bottom
};

#endif  // VEXA_DYNAMIC_LAYERS_FEATURE_H
