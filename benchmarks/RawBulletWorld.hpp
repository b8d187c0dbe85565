#pragma once
// A plain Bullet world, set up as our physics sets up its own, for the raw-Bullet side of the
// comparisons.
#include <btBulletDynamicsCommon.h>

struct RawBulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  RawBulletWorld() {
    broadphase.m_deferedcollide = true;
    gDbvtMargin = 0;
    world.getSolverInfo().m_numIterations = 7;
  }
};
