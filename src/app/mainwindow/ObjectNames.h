#pragma once
// Widgets and actions are found by object name (tests, style sheets and the
// command table look them up), so every one is named where it is made.

#include <QLatin1String>

// Object with its object name set to Name.
template <class T>
T* Named(T* object, const char* name) {
  object->setObjectName(QLatin1String(name));
  return object;
}
