#pragma once
// A major stage: its snapshot and the two state properties, which write the row.
#include "data/StageInfo.h"

namespace edgefall {

class StageData final {
  public:
    StageData() = default;
    explicit StageData(E_Stage e);

    StageInfo info;
    int minorStage() const { return m_MinorStage; }
    void minorStage(int v);
    bool isCleared() const { return m_IsCleared; }
    void isCleared(bool v);

    E_Stage e_Stage;

  private:
    int m_MinorStage = 0;
    bool m_IsCleared = false;
};

} // namespace edgefall
