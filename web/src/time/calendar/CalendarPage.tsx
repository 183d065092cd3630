// The calendar page "/world/{worldId}/calendar": the save-state tag and its message, the regime editor,
// the calendar's stages, the holiday editor and the preview wall; everything it shows comes from the core.
import { Tag } from 'antd';
import { useParams } from 'react-router';
import './calendar.css';
import { SAVE_STATE_TAGS, splitMessages } from './calendarEditing';
import { HolidayEditor } from './HolidayEditor';
import { CalendarGuide, PreviewWall } from './PreviewWall';
import { RegimeEditor } from './RegimeEditor';
import { RegimeStages } from './RegimeStages';
import { useCalendarPage } from './useCalendarPage';

const TAG_COLORS = { secondary: 'default', warn: 'orange', success: 'green', danger: 'red' } as const;

export function CalendarPage() {
  const { worldId = '' } = useParams();
  const page = useCalendarPage(worldId);
  const { status, editor } = page;
  const tag = SAVE_STATE_TAGS[status.state];
  const busy = status.state === 'saving' || status.state === 'loading';

  return (
    <div className="lk-calendar-page">
      <header className="lk-calendar-head">
        <div>
          <h1>历法</h1>
          <p className="lk-calendar-hint">定义这个世界的月份、星期与闰年，通过改制保留历史，并维护节日与纪念日。</p>
        </div>
        <div className="lk-calendar-head-side">
          <CalendarGuide />
        </div>
      </header>
      <div className="lk-calendar-status" role="status" data-state={status.state}>
        <Tag color={TAG_COLORS[tag.tone]}>{tag.label}</Tag>
        <div className="lk-calendar-status-message">
          {splitMessages(status.message).map((line, i) => (
            <span key={i}>{line}</span>
          ))}
        </div>
      </div>

      {editor && (
        <div className="lk-calendar-body">
          <div className="lk-calendar-main">
            <RegimeEditor
              editor={editor}
              referenceCount={page.referenceCount}
              weekdays={page.weekdays}
              busy={busy}
              focusKey={page.focusKey}
              onRules={page.editRules}
              onAddMonth={page.addMonth}
              onMonth={page.editMonth}
              onSave={() => void page.saveRules()}
              onReform={() => void page.createReform()}
            />
            <RegimeStages worldId={worldId} regimes={page.regimes} editingId={editor.regimeId} />
            <HolidayEditor
              editor={editor}
              busy={busy}
              focusKey={page.focusKey}
              onAdd={() => void page.addHoliday()}
              onEdit={page.editHoliday}
              onRemove={page.removeHoliday}
              onSave={() => void page.saveHolidays()}
            />
          </div>
          <PreviewWall cards={page.cards} failed={page.previewFailed} />
        </div>
      )}
    </div>
  );
}
