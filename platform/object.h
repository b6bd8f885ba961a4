#pragma once
// The root of the games' object types: every object can be held and destroyed through it.

namespace platform {

class Object {
 public:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
  virtual ~Object() = default;
};

}  // namespace platform
