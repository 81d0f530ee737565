#pragma once
// Recycles scene objects made from templates: shoot objects, effects and creeps. A caller hands
// an object back (unspawns it) instead of destroying it; it is deactivated and parked under the
// manager, and the next request for the same template reuses it. Towers are never pooled:
// returning one destroys it.
//
// A pool is found by its template's address and an object's pool by the object's address, so
// spawning and returning do not walk the pools; the results are those of walking them in
// order, because an object belongs to one pool at most.
#include <source_location>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ManagerInstance.h"
#include "platform/PointerMap.h"
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar {

class Pool {
 public:
  platform::Ref<platform::SceneObject> prefab;  // the template this pool serves
  int cap = 1000;                                // largest count that pre-filling creates
  int count = 2;  // a pool written in the scene: the objects made when the level starts

  static void DescribeFields(platform::FieldList<Pool>& f);

  // Parked objects, first to be reused first.
  std::vector<platform::SceneObject*> inactiveList() const;
  std::size_t InactiveCount() const { return inactiveCount_; }
  // Handed out and not yet returned.
  const std::vector<platform::Ref<platform::SceneObject>>& activeList() const { return active_; }
  int TotalCount() const { return static_cast<int>(inactiveCount_ + active_.size()); }

 private:
  friend class ObjectPoolManager;
  void PushInactive(platform::SceneObject* object);
  platform::SceneObject* PopInactive();

  // The parked objects as a ring: taking the first and parking at the end neither shift the
  // list nor allocate once the pool has reached its largest size.
  std::vector<platform::Ref<platform::SceneObject>> inactive_;
  std::size_t inactiveHead_ = 0;
  std::size_t inactiveCount_ = 0;
  std::vector<platform::Ref<platform::SceneObject>> active_;
};

class ObjectPoolManager final : public platform::Component {
  VESSAR_COMPONENT(ObjectPoolManager)

 public:
  // In creation order; a pool's position is its pool ID. A scene may write pools here, so that
  // they are filled when the level starts and spawning their templates never warns.
  std::vector<Pool> poolList;

  // The instance of the engine bound to this thread (core/ManagerInstance.h).
  static ObjectPoolManager* Instance(std::source_location where = std::source_location::current()) {
    return ManagerInstance::Get<ObjectPoolManager>(where);
  }

  static void DescribeFields(platform::FieldList<ObjectPoolManager>& f);

  void OnCreate() override;
  void OnDestroy() override;

  // Creates the manager on an object of its own when there is none.
  static void Init();

  // Makes sure a pool exists for the template and holds at least `count` objects; returns its ID.
  static int New(platform::SceneObject* obj, int count = 2);
  static int New(platform::Transform* objT, int count = 2);

  // An object for the template at the position and rotation (the origin, unrotated, when not
  // given), returned to the pool after `activeDuration` seconds of game time when that is above
  // 0. Null without a template. A timed return belongs to the life it was set for: an object
  // returned earlier and handed out again is not taken from its new holder.
  static platform::SceneObject* Spawn(platform::SceneObject* obj, float activeDuration = -1.0f);
  static platform::SceneObject* Spawn(platform::SceneObject* obj, const platform::Vec3& pos,
                                      const platform::Quat& rot, float activeDuration = -1.0f);
  static platform::Transform* Spawn(platform::Transform* objT, float activeDuration = -1.0f);
  static platform::Transform* Spawn(platform::Transform* objT, const platform::Vec3& pos,
                                    const platform::Quat& rot, float activeDuration = -1.0f);

  // Parks a pooled object (twice is harmless); an object of no pool is destroyed.
  static void Unspawn(platform::SceneObject* obj);
  static void Unspawn(platform::Transform* objT);
  // The same after `delay` seconds of game time; it waits while the game is paused. A pooled
  // object is returned only if it is still in the life it was in when this was asked.
  static void Unspawn(platform::SceneObject* obj, float delay);
  static void Unspawn(platform::Transform* objT, float delay);

  static platform::Transform* GetOPMTransform();

  // Index of the template's pool, -1 when it has none.
  int GetPoolID(const platform::SceneObject* obj) const;

 private:
  struct Membership {
    platform::Ref<platform::SceneObject> object;  // reads none once the object is gone
    int pool = -1;
    int activeIndex = -1;  // position in the pool's active list; -1 while parked
    std::uint64_t life = 0;  // counts the hand-outs, so that a timed return knows its life
  };
  // The life of an object that belongs to no pool: its timed return destroys it regardless.
  static constexpr std::uint64_t kNoLife = ~std::uint64_t{0};

  static ObjectPoolManager* GetOrCreate();
  // Lists and fills the pools written in the scene, once.
  void FillWrittenPools();
  bool writtenPoolsFilled_ = false;
  int _New(platform::SceneObject* obj, int count);
  void MatchObjectCount(Pool& pool, int count);
  platform::SceneObject* _Spawn(platform::SceneObject* obj, const platform::Vec3& pos, const platform::Quat& rot,
                                float activeDuration);
  void _Unspawn(platform::SceneObject* obj);
  void Park(Membership& member, platform::SceneObject* object);
  Membership* FindMembership(const platform::SceneObject* obj);
  // The object's current life, or kNoLife when no pool holds it.
  std::uint64_t LifeOf(const platform::SceneObject* obj);
  platform::Routine UnspawnRoutine(platform::Ref<platform::SceneObject> obj, float delay, std::uint64_t life);

  platform::PointerMap<int> poolOfTemplate_;
  platform::PointerMap<Membership> membership_;
};

}  // namespace vessar
