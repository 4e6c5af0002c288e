// The camera's sinks: each event goes to the CAM file's writer or into the list.
#include "camera/cam_sink.h"

void StartCamFileSink(CamSink& sink, PlatformFile file, std::string location)
{
    sink = CamSink{};
    StartCamWriter(sink.Text, file, std::move(location));
}

void StartCamEventList(CamSink& sink, std::vector<TimedCamEvent>& events)
{
    sink = CamSink{};
    sink.Kind = CamSinkKind::EventList;
    sink.Events = &events;
}

void AlsoListCamEvents(CamSink& sink, std::vector<TimedCamEvent>& events)
{
    sink.Kind = CamSinkKind::Both;
    sink.Events = &events;
}

void SetCamTime(CamSink& sink, Real time, std::string_view timeText)
{
    sink.Time = time;
    // Into the text's own storage, which needs no new memory once it has held a time.
    sink.TimeText.assign(timeText);
}

void StartCamScript(CamSink& sink, std::uint16_t focusEntity, std::string_view defaultView)
{
    SetCamTime(sink, 0, "0");
    if (WritesCamText(sink)) {
        sink.Text.DefaultView = defaultView;
        WriteCamMarker(sink.Text);
    }
    EmitCamEvent(sink, CamEvent{CamEventKind::Entity, Vec3{}, focusEntity});
    EmitCamEvent(sink, CamEvent{CamEventKind::DefaultView, Vec3{}, 0});
}

void EmitCamEvent(CamSink& sink, const CamEvent& event)
{
    switch (sink.Kind) {
    case CamSinkKind::CamText:
        WriteCamEvent(sink.Text, sink.TimeText, event);
        break;
    case CamSinkKind::EventList:
        sink.Events->push_back(TimedCamEvent{event, sink.Time, sink.TimeText});
        break;
    case CamSinkKind::Both:
        WriteCamEvent(sink.Text, sink.TimeText, event);
        sink.Events->push_back(TimedCamEvent{event, sink.Time, sink.TimeText});
        break;
    }
}
