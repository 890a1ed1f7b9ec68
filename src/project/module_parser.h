// Module parser: parses every module's files, chooses the module's class,
// expands `mixin` bases and enforces the naming rules that tie a class to
// its module and a refinement to the class it refines.
//
// A base marked `mixin` is not inherited from: each module of that base's
// composed class is applied again as a further refinement, a new module
// placed right after the current one whose class stands for the current
// class (the applied class is renamed to it after its parse).
#pragma once

#include "core/string.h"

namespace vexa {

struct Module;

// Parses the module (once), writes the progress line "<feature>/<module>
// (N LOC)", chooses the main class and expands its mixins. False when the
// parse failed, the module has no header-like model or a mixin could not
// be applied.
bool parseModule(Module& module);

// The naming rules; false (with an error reported) when one is broken.
bool checkNames(Module& module);

// Deletes the sources of every mixin application made so far; their
// modules must be gone already (the project that held them deleted). For
// a process that composes one project after another, as the fuzz
// harnesses do; a run keeps them to its end.
void releaseMixinSources();

// The module's name as shown: "B (mixin applied to M)" for an application.
String displayName(const Module& module);

}  // namespace vexa
