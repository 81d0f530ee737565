#include "units/ObjectPoolManager.h"

#include <string>

#include "core/ManagerInstance.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace vessar {

using platform::Engine;
using platform::Quat;
using platform::Ref;
using platform::Routine;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

// ---------------------------------------------------------------------------------------------
// Pool

std::vector<SceneObject*> Pool::inactiveList() const {
  std::vector<SceneObject*> list;
  list.reserve(inactiveCount_);
  for (std::size_t i = 0; i < inactiveCount_; ++i)
    list.push_back(inactive_[(inactiveHead_ + i) % inactive_.size()].get());
  return list;
}

void Pool::PushInactive(SceneObject* object) {
  if (inactiveCount_ == inactive_.size()) {
    // Full: unroll the ring into a larger one.
    std::vector<Ref<SceneObject>> grown;
    grown.reserve(inactive_.empty() ? 4 : inactive_.size() * 2);
    for (std::size_t i = 0; i < inactiveCount_; ++i)
      grown.push_back(std::move(inactive_[(inactiveHead_ + i) % inactive_.size()]));
    grown.resize(grown.capacity());
    inactive_ = std::move(grown);
    inactiveHead_ = 0;
  }
  inactive_[(inactiveHead_ + inactiveCount_) % inactive_.size()] = object;
  ++inactiveCount_;
}

SceneObject* Pool::PopInactive() {
  Ref<SceneObject>& slot = inactive_[inactiveHead_];
  SceneObject* object = slot.get();
  slot = nullptr;
  inactiveHead_ = (inactiveHead_ + 1) % inactive_.size();
  --inactiveCount_;
  return object;
}

void Pool::DescribeFields(platform::FieldList<Pool>& f) {
  f.Add("prefab", &Pool::prefab, "the template this pool serves (a creep, a shoot object, an effect)");
  f.Add("cap", &Pool::cap, "largest count that filling creates").AtLeast(0);
  f.Add("count", &Pool::count, "objects made when the level starts").AtLeast(0);
}

// ---------------------------------------------------------------------------------------------
// Manager

void ObjectPoolManager::DescribeFields(platform::FieldList<ObjectPoolManager>& f) {
  f.Add("poolList", &ObjectPoolManager::poolList,
        "pools filled when the level starts: spawning their templates never warns");
}

void ObjectPoolManager::OnCreate() {
  // Parked objects come and go all the time, and their order under the pool means nothing.
  transform().SetChildOrderKept(false);
  // A second manager in the scene stays unregistered.
  if (ManagerInstance::Register(*this, ManagerInstance::SameEngine::KeepFirst)) FillWrittenPools();
}

void ObjectPoolManager::FillWrittenPools() {
  if (writtenPoolsFilled_) return;
  writtenPoolsFilled_ = true;
  // All listed before any is filled: filling runs the new objects' creation, which may spawn.
  std::vector<int> fill;
  for (std::size_t i = 0; i < poolList.size(); ++i) {
    SceneObject* prefab = poolList[i].prefab.get();
    if (!prefab || GetPoolID(prefab) >= 0) continue;  // a template written twice keeps its first pool
    poolOfTemplate_.Set(prefab, static_cast<int>(i));
    fill.push_back(static_cast<int>(i));
  }
  for (int id : fill) MatchObjectCount(poolList[static_cast<std::size_t>(id)], poolList[static_cast<std::size_t>(id)].count);
}

void ObjectPoolManager::OnDestroy() { ManagerInstance::Unregister(*this); }

void ObjectPoolManager::Init() {
  Engine* engine = Engine::Bound();
  if (!engine || GameContext::Of(*engine).Instance<ObjectPoolManager>()) return;
  // A manager written in the scene whose object is not running yet (the game control, which
  // calls this, may come first in the file) is the level's manager.
  if (ObjectPoolManager* written = engine->First<ObjectPoolManager>(/*includeInactive=*/true)) {
    if (ManagerInstance::Register(*written, ManagerInstance::SameEngine::KeepFirst))
      written->FillWrittenPools();
    return;
  }
  // Registers itself as it comes alive.
  engine->CreateObject("ObjectPoolManager")->Add<ObjectPoolManager>();
}

ObjectPoolManager* ObjectPoolManager::GetOrCreate() {
  // A spawn asks on every call: the registered manager is found with one lookup.
  if (ObjectPoolManager* manager = Instance()) [[likely]]
    return manager;
  Init();
  return Instance();
}

Transform* ObjectPoolManager::GetOPMTransform() {
  ObjectPoolManager* manager = GetOrCreate();
  return manager ? &manager->transform() : nullptr;
}

int ObjectPoolManager::GetPoolID(const SceneObject* obj) const {
  const int* id = poolOfTemplate_.Find(obj);
  if (!id) return -1;
  // A template that is gone may have left its address to a new one.
  return poolList[static_cast<std::size_t>(*id)].prefab.get() == obj ? *id : -1;
}

ObjectPoolManager::Membership* ObjectPoolManager::FindMembership(const SceneObject* obj) {
  Membership* member = membership_.Find(obj);
  if (member && member->object.get() != obj) {  // an object destroyed elsewhere left its address
    membership_.Erase(obj);
    return nullptr;
  }
  return member;
}

// --- Pre-fill ---

int ObjectPoolManager::New(SceneObject* obj, int count) {
  if (!obj) {
    platform::Log::Info("NullReferenceException: obj unspecified");
    return -1;
  }
  ObjectPoolManager* manager = GetOrCreate();
  return manager ? manager->_New(obj, count) : -1;
}

int ObjectPoolManager::New(Transform* objT, int count) { return New(objT ? &objT->object() : nullptr, count); }

int ObjectPoolManager::_New(SceneObject* obj, int count) {
  int id = GetPoolID(obj);
  if (id < 0) {
    // Listed before it is filled, so that objects created while filling find their template's pool.
    id = static_cast<int>(poolList.size());
    poolList.emplace_back().prefab = obj;
    poolOfTemplate_.Set(obj, id);
  }
  MatchObjectCount(poolList[static_cast<std::size_t>(id)], count);
  return id;
}

void ObjectPoolManager::MatchObjectCount(Pool& pool, int count) {
  if (pool.cap < count) return;
  const int id = static_cast<int>(&pool - poolList.data());
  // Instancing runs the new object's creation steps, which may add pools: index, don't hold.
  auto poolAt = [this, id]() -> Pool& { return poolList[static_cast<std::size_t>(id)]; };
  while (poolAt().TotalCount() < count) {
    SceneObject* prefab = poolAt().prefab.get();
    if (!prefab) return;
    SceneObject* object = engine().Instantiate(*prefab);
    object->SetActive(false);
    object->transform().SetParent(&transform(), false);
    membership_.Set(object, Membership{object, id, -1});
    poolAt().PushInactive(object);
  }
}

// --- Spawn ---

SceneObject* ObjectPoolManager::Spawn(SceneObject* obj, float activeDuration) {
  return Spawn(obj, Vec3(0.0f), platform::Identity(), activeDuration);
}

SceneObject* ObjectPoolManager::Spawn(SceneObject* obj, const Vec3& pos, const Quat& rot, float activeDuration) {
  if (!obj) {
    platform::Log::Info("NullReferenceException: obj unspecified");
    return nullptr;
  }
  ObjectPoolManager* manager = GetOrCreate();
  return manager ? manager->_Spawn(obj, pos, rot, activeDuration) : nullptr;
}

Transform* ObjectPoolManager::Spawn(Transform* objT, float activeDuration) {
  SceneObject* spawned = Spawn(objT ? &objT->object() : nullptr, activeDuration);
  return spawned ? &spawned->transform() : nullptr;
}

Transform* ObjectPoolManager::Spawn(Transform* objT, const Vec3& pos, const Quat& rot, float activeDuration) {
  SceneObject* spawned = Spawn(objT ? &objT->object() : nullptr, pos, rot, activeDuration);
  return spawned ? &spawned->transform() : nullptr;
}

SceneObject* ObjectPoolManager::_Spawn(SceneObject* obj, const Vec3& pos, const Quat& rot, float activeDuration) {
  int id = GetPoolID(obj);
  if (id < 0) {
    platform::Log::Warning("ObjectPoolManager: trying to spawn uninitiated object (" + obj->name +
                           "), creating new pool");
    id = _New(obj, 2);
  }

  // Parked objects destroyed elsewhere are passed over.
  SceneObject* object = nullptr;
  while (!object && poolList[static_cast<std::size_t>(id)].InactiveCount() > 0)
    object = poolList[static_cast<std::size_t>(id)].PopInactive();

  if (object) {
    // Counted as handed out before activation runs, so that anything the activation spawns or
    // returns sees the pool as it is.
    Pool& pool = poolList[static_cast<std::size_t>(id)];
    Membership* member = FindMembership(object);
    member->activeIndex = static_cast<int>(pool.active_.size());
    member->life += 1;  // a new life: timed returns of the earlier ones no longer apply
    pool.active_.emplace_back(object);
    object->transform().SetParent(nullptr, false);  // placed below anyway
    object->transform().SetPositionAndRotation(pos, rot);
    object->SetActive(true);
  } else {
    // The pool grows without limit here; the cap only bounds pre-filling.
    object = engine().Instantiate(*obj, pos, rot);
    Pool& pool = poolList[static_cast<std::size_t>(id)];
    membership_.Set(object, Membership{object, id, static_cast<int>(pool.active_.size())});
    pool.active_.emplace_back(object);
  }

  // Read before anything the activation may have done to the object.
  if (activeDuration > 0.0f) StartRoutine(UnspawnRoutine(object, activeDuration, LifeOf(object)));
  return object;
}

// --- Unspawn ---

void ObjectPoolManager::Unspawn(SceneObject* obj) {
  if (!obj) return;
  if (ObjectPoolManager* manager = Instance()) {
    manager->_Unspawn(obj);
  } else {
    obj->engine().Destroy(obj);  // no pool can claim it
  }
}

void ObjectPoolManager::Unspawn(Transform* objT) { Unspawn(objT ? &objT->object() : nullptr); }

void ObjectPoolManager::Unspawn(SceneObject* obj, float delay) {
  if (!obj) return;
  if (ObjectPoolManager* manager = GetOrCreate())
    manager->StartRoutine(manager->UnspawnRoutine(obj, delay, manager->LifeOf(obj)));
}

void ObjectPoolManager::Unspawn(Transform* objT, float delay) { Unspawn(objT ? &objT->object() : nullptr, delay); }

std::uint64_t ObjectPoolManager::LifeOf(const SceneObject* obj) {
  const Membership* member = FindMembership(obj);
  return member ? member->life : kNoLife;
}

Routine ObjectPoolManager::UnspawnRoutine(Ref<SceneObject> obj, float delay, std::uint64_t life) {
  co_await platform::Seconds(delay);
  SceneObject* object = obj.get();
  if (!object) co_return;
  // Handed out again since the return was asked: the object now belongs to someone else.
  if (life != kNoLife && LifeOf(object) != life) co_return;
  _Unspawn(object);
}

void ObjectPoolManager::_Unspawn(SceneObject* obj) {
  Membership* member = FindMembership(obj);
  if (!member) {
    // Never spawned through the pool (a tower, for one): it leaves the scene.
    engine().Destroy(obj);
    return;
  }
  if (member->activeIndex < 0) return;  // already parked: returning twice is harmless
  Park(*member, obj);
}

void ObjectPoolManager::Park(Membership& member, SceneObject* object) {
  Pool& pool = poolList[static_cast<std::size_t>(member.pool)];
  const auto index = static_cast<std::size_t>(member.activeIndex);
  member.activeIndex = -1;  // `member` is not used past the lookup below, which may move entries
  // Swap-remove: the order of the handed-out objects means nothing.
  if (index + 1 != pool.active_.size()) {
    pool.active_[index] = std::move(pool.active_.back());
    if (SceneObject* moved = pool.active_[index].get())
      if (Membership* movedMember = FindMembership(moved)) movedMember->activeIndex = static_cast<int>(index);
  }
  pool.active_.pop_back();
  pool.PushInactive(object);

  object->SetActive(false);
  object->transform().SetParent(&transform(), false);  // where it is parked does not matter
}

}  // namespace vessar
