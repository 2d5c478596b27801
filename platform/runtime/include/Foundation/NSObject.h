#pragma once
// Root object, class objects and the process-wide class registry.
//
// Reference-counted objects are std::shared_ptr<NSObject>. Plain
// initialisation (`init`) runs after construction so that an object may
// already hand out weak references to itself; views override init() to run
// initWithFrame: with the zero rectangle. A failed init gives nothing.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

class NSObject : public std::enable_shared_from_this<NSObject> {
 public:
  virtual ~NSObject() = default;
  // Plain initialisation; false when the object cannot be initialised.
  virtual bool init() { return true; }

  template <class T>
  std::shared_ptr<T> sharedAs() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }
  template <class T>
  std::weak_ptr<T> weakAs() {
    return sharedAs<T>();
  }
};

using id = std::shared_ptr<NSObject>;

// A class object. Private classes that carry class methods (SpringBoard's
// controllers, for example) subclass it and register an instance under their
// name; callers reach those methods with std::dynamic_pointer_cast.
class NSClass : public NSObject {
 public:
  explicit NSClass(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // A new instance made by plain initialisation, or nothing.
  virtual id createInstance() const = 0;

 private:
  std::string name_;
};

using Class = std::shared_ptr<NSClass>;

// Nothing when no loaded code registered that name.
Class NSClassFromString(std::string_view name);
// Registers (or replaces) a class object under its name.
void NSRegisterClass(Class cls);

namespace kg {

template <class T>
std::shared_ptr<T> plainInit() {
  auto object = std::make_shared<T>();
  if (!object->init()) return nullptr;
  return object;
}

template <class T>
class ClassOf : public NSClass {
 public:
  using NSClass::NSClass;
  id createInstance() const override { return plainInit<T>(); }
};

template <class T>
bool registerClassOf(const char* name) {
  NSRegisterClass(std::make_shared<ClassOf<T>>(name));
  return true;
}

}  // namespace kg

// Registers T under its own name when the code that defines it is loaded.
#define KG_REGISTER_CLASS(T) \
  [[maybe_unused]] static const bool kg_class_registered_##T = ::kg::registerClassOf<T>(#T)
