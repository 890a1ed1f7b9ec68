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
#include <vector>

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
  // Whether the unit was composed with meta information
  // (MetaLevelProgram.MOP.Info in the equation).
  virtual bool HasMetaInfo() const { return false; }
  // With meta information: the classes this unit adds a layer to, each
  // ending with a line feed, in the order of its role dispatch. Null
  // without meta information.
  virtual const char* GetRoleNames() { return nullptr; }

  // Puts `unit` on top of the stack `below` (null for the first unit) and
  // answers the new product-line object, `unit` itself; every unit of the
  // stack gets it as its final object. Then every adapter runs (run-time
  // adaptation, see AddAdapter). A null unit leaves the stack as it is.
  static Feature* AddLayer(Feature* below, Feature* unit) {
    if (!unit) return below;
    unit->super_layer = below;
    for (Feature* f = unit; f; f = f->super_layer) f->final = unit;
    if (below) {
      // By index: an adapter may make objects, and a unit's library may
      // register adapters of its own.
      for (std::size_t i = 0; i < Adapters().size(); ++i) Adapters()[i](*unit);
    }
    return unit;
  }

  // Run-time adaptation. Every factory method of a unit registers an
  // adapter (when the unit's code is loaded): called with a unit that
  // has just been put on top of a stack, the adapter of that unit's
  // layer of class X adds the layer to every object of X that the stack
  // made before, so that a unit added while the program runs decorates
  // the objects that exist already. Only objects that are
  // kept can be reached: an equation with MetaLevelProgram.MOP.RuntimeAdapt
  // keeps them (the decorator bases' StoredObjects()); without it the
  // adapters do nothing.
  using Adapter = void (*)(Feature& unit);
  static bool AddAdapter(Adapter adapter) {
    Adapters().push_back(adapter);
    return true;
  }
  static std::vector<Adapter>& Adapters() {
    static std::vector<Adapter> adapters;
    return adapters;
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
