// The artist's station: an easel whose unfinished picture is swapped for the finished one when an artist
// holding the artist's tool paints it, and whose paint pots and brushes fly off toward the easel when
// anyone else works at it. The doctor's and the chef's tools are refused: the character runs past.
#pragma once

#include "engine/core/Transform.h"
#include "game/gameplay/TaskJob.h"

namespace Pelorin {

class ArtistTask : public TaskJob {
public:
    // Editor-set.
    engine::Ref<engine::Transform> panelTransform;  // the easel's panel; nothing here reads it
    engine::Ref<engine::GameObject> picture;        // the unfinished picture, shown from the start
    engine::Ref<engine::GameObject> pictureWin;     // the finished picture, shown by the success reaction

    Outcome Judge(JobType job, JobType tool) const override;
    std::string_view Kind() const override { return "Artist"; }

    void VisitFields(engine::FieldVisitor& v) override {
        TaskJob::VisitFields(v);
        v("panelTransform", panelTransform);
        v("picture", picture);
        v("pictureWin", pictureWin);
    }
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Success();
    void Failure(const PlayerModel& player);
};

}  // namespace Pelorin
