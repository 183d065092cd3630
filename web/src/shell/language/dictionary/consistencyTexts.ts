// English for the consistency check page: scope cards, counters, filters, states, the guide, and the
// issue texts the core composes (fixed ones here, the ones carrying names as phrase rules).
export const consistencyTexts: Record<string, string> = {
  '设定一致性检查': 'Consistency Check',
  '检查当前世界的断链引用、时间冲突、重复条目和缺失信息。结果只作为提示，确认无误的问题可以标记忽略。':
    'Checks this world for broken references, time conflicts, duplicate entries and missing information. The results are hints only; issues you have confirmed can be marked as ignored.',
  '开始基础检查': 'Run Check',
  '基础检查范围': 'Basic Check Scope',
  '适合日常自查和发布前快速检查。': 'For everyday self-checks and a quick check before publishing.',
  '基础资料': 'Basic Data',
  '检查条目空名称、归属模块、同名重复与基础简介。':
    'Checks entries for empty names, their content type, duplicate names and summaries.',
  '关系连接': 'Relationships',
  '检查关系断链、重复关系、空关系类型和自关联。':
    'Checks relationships for broken ends, duplicates, empty types and self-links.',
  '时间顺序': 'Time Order',
  '检查时间范围、历法引用、出生死亡与事件顺序。':
    'Checks date ranges, calendar references, and births and deaths against events.',
  '地图引用': 'Map References',
  '检查地图对象、绑定条目和重要地点上图情况；地点建议不是强制规则。':
    'Checks map features, their bound entries and whether places are on a map; the place hints are not strict rules.',
  '自定义高级检查范围': 'Advanced Check Scope',
  '不确定可以不展开。适合模板调试、百科测试或旧数据整理。':
    'Leave this closed if unsure. For template tuning, wiki testing or tidying old data.',
  '填写项完整性': 'Field Completeness',
  '检查必填填写项、选项值、数字、标签、日期与条目引用。':
    'Checks required fields, option values, numbers, tags, dates and entry references.',
  '百科词条（实验）': 'Wiki Entries (Experimental)',
  '百科功能开启或测试时再检查词条重复、关联条目和来源片段。':
    'When the wiki is on or being tested, checks wiki entries for duplicates, linked entries and source fragments.',
  '当前页面没有读取到世界 ID，无法执行设定检查。请从世界首页重新进入设定检查。':
    'This page could not read a world ID, so the check cannot run. Open the consistency check again from the world home page.',
  '检查执行失败': 'The check failed',
  '检查没有成功执行。请刷新页面后重试；如果仍然失败，通常是本地 IndexedDB 结构未升级或旧数据字段不完整导致。':
    'The check did not complete. Refresh the page and try again; if it still fails, the local database is usually not upgraded or old records have incomplete fields.',
  '重新检查': 'Check Again',
  '尚未生成检查报告': 'No check report yet',
  '选择检查范围后点击“开始检查”，系统会基于已有世界观结构数据生成问题报告。':
    'Choose the scopes and click “Run Check”; the report is built from the world data you already have.',
  '严重问题': 'Errors',
  '断链、时间冲突、失效引用': 'Broken links, time conflicts, dead references',
  '警告问题': 'Warnings',
  '填写项缺失、重复关系、结构异常': 'Missing fields, duplicate relationships, odd structures',
  '建议优化': 'Suggestions',
  '简介缺失、未上图、疑似重复': 'Missing summaries, places off the map, likely duplicates',
  '已确认忽略': 'Confirmed and Ignored',
  '不会计入当前活跃问题': 'Not counted among the active issues',
  '严重': 'Error',
  '警告': 'Warning',
  '建议': 'Suggestion',
  '条目': 'Entry',
  '填写项': 'Field',
  '地图': 'Map',
  '百科': 'Wiki',
  '已确认': 'Confirmed',
  '标记已确认': 'Mark as Confirmed',
  '取消忽略': 'Restore',
  '标记已确认失败，请刷新页面后重试。': 'Marking as confirmed failed. Refresh the page and try again.',
  '取消忽略失败，请刷新页面后重试。': 'Restoring failed. Refresh the page and try again.',
  '暂未发现需要处理的问题': 'No issues to handle',
  '当前筛选范围内没有活跃问题。你可以切换筛选，或调整检查范围后重新检查。':
    'No active issues under this filter. Switch the filter, or change the scopes and check again.',
  '检查说明': 'About the Check',
  '严重问题：引用断链': 'Error: a broken reference',
  '关系、地图对象或引用字段仍指向已经删除的条目，跳转和导出都会失效，应优先处理。':
    'A relationship, map feature or reference field still points at a deleted entry; links and exports break, so handle these first.',
  '警告问题：时间顺序可疑': 'Warning: a doubtful time order',
  '角色的出生晚于其参与的事件，或死亡早于之后的事件；如果是回忆或复活设定，可以标记已确认。':
    'A character is born after an event they take part in, or dies before a later one; for memories or resurrections, mark it as confirmed.',
  '建议问题：简介或字段缺失': 'Suggestion: a missing summary or field',
  '条目没有简介、地点还没上图，不影响使用，但补齐后列表、搜索和导出更易读。':
    'An entry without a summary or a place not yet on a map does no harm, but filling them in makes lists, search and exports easier to read.',
  '先处理严重问题，再看警告，最后按需补充建议项。':
    'Handle the errors first, then the warnings, then the suggestions as you see fit.',
  '刻意为之的设定可以标记已确认，之后的检查会把它放进“已忽略”。':
    'Mark deliberate settings as confirmed; later checks put them under “Ignored”.',
  '重复条目的成员变化后，已确认的问题会重新出现，方便再次核对。':
    'When the members of a duplicate group change, a confirmed issue comes back so you can look again.',
  '导出或分享前运行一次检查，可以避免读者看到失效的引用。':
    'Run a check before exporting or sharing, so readers never meet dead references.',
  // Names the core puts into issue texts when a record has none.
  '未命名时间': 'Unnamed date',
  '未命名对象': 'Unnamed feature',
  '未命名词条': 'Untitled wiki entry',
  '某个时间字段': 'a date field',
  // Fixed issue texts.
  '条目名称为空': 'An entry has no name',
  '有条目没有填写名称，后续关系、时间线、地图索引都难以定位到这个对象。':
    'An entry has no name, so relationships, the timeline and the map index can hardly point to it.',
  '打开条目并补充一个清晰的名称。': 'Open the entry and give it a clear name.',
  '该条目仍保留了 moduleId，但对应模块已经不存在，可能会导致列表筛选、编辑表单和导出结果异常。':
    'The entry still keeps a moduleId, but that content type no longer exists; lists, the edit form and exports may misbehave.',
  '请确认模块是否被误删，或重新将该条目迁移到有效模块。':
    'Check whether the content type was deleted by mistake, or move the entry to an existing one.',
  '条目简介为空时，在列表、导出文档、百科整理和搜索结果中都不容易被快速理解。':
    'Without a summary, the entry is hard to grasp in lists, exported documents, the wiki and search results.',
  '建议补充一句话简介，说明这个条目的核心作用。': 'Add a one-sentence summary saying what this entry is for.',
  '请确认它们是否为同一对象；如果不是，建议通过别名、编号或限定词区分。':
    'Check whether they are the same thing; if not, tell them apart with an alias, a number or a qualifier.',
  '跨模块同名不一定是错误，但在百科整理、搜索和导出时可能让读者误解为同一个对象。':
    'The same name in different content types is not necessarily wrong, but in the wiki, search and exports readers may take them for one thing.',
  '如果这是刻意设计，可以忽略；否则建议增加前缀、别名或说明。':
    'If this is deliberate, ignore it; otherwise add a prefix, an alias or a note.',
  '请补充该字段，或在模块编辑中取消必填约束。': 'Fill in the field, or make it optional in the content type editor.',
  '请改为纯数字，或将模块字段类型改为文本。': 'Change it to a plain number, or change the field type to text.',
  '请重新选择选项，或在模块编辑中补充该选项。': 'Choose an option again, or add this option in the content type editor.',
  '请重新选择选项，或在模块编辑中补充对应选项。': 'Choose the options again, or add them in the content type editor.',
  '请重新保存该条目，或将字段类型改为文本。': 'Save the entry again, or change the field type to text.',
  '请重新选择有效条目，或清理这个引用字段。': 'Choose existing entries again, or clear this reference field.',
  '请重新选择符合模块限制的条目，或调整该字段的允许模块。':
    'Choose entries of the allowed content types, or change the field’s allowed content types.',
  '请重新打开条目并保存一次该日期字段。': 'Open the entry again and save this date field once more.',
  '请重新打开条目并保存一次该日期范围字段。': 'Open the entry again and save this date range field once more.',
  '请检查开始日期和结束日期是否填反。': 'Check whether the start and end dates were swapped.',
  '关系起点条目不存在': 'A relationship starts at a missing entry',
  '有一条关系仍引用了已经不存在的起点条目，关系图谱可能出现孤立边或渲染异常。':
    'A relationship still refers to a start entry that no longer exists; the relationship graph may show a loose edge or draw wrongly.',
  '请删除这条关系，或重新绑定有效的起点条目。': 'Delete this relationship, or bind it to an existing start entry.',
  '关系终点条目不存在': 'A relationship ends at a missing entry',
  '有一条关系仍引用了已经不存在的终点条目，关系图谱可能出现孤立边或渲染异常。':
    'A relationship still refers to an end entry that no longer exists; the relationship graph may show a loose edge or draw wrongly.',
  '请删除这条关系，或重新绑定有效的终点条目。': 'Delete this relationship, or bind it to an existing end entry.',
  '关系类型为空时，关系图谱和导出文档无法说明两个条目的具体连接方式。':
    'Without a type, the relationship graph and exported documents cannot say how the two entries are connected.',
  '请补充如“隶属”“敌对”“亲属”“发生于”等关系类型。':
    'Add a relationship type such as “belongs to”, “hostile”, “kin” or “happens at”.',
  '自关联不一定是错误，但多数情况下会让关系图谱难以阅读。':
    'A self-link is not necessarily wrong, but it usually makes the relationship graph harder to read.',
  '如果这是刻意表达循环、分身或自指设定，可以忽略。':
    'If it deliberately expresses a loop, a double or a self-reference, ignore it.',
  '请确认是否需要合并，避免关系图谱重复显示。': 'Check whether they should be merged, so the graph does not show them twice.',
  '时间线索引引用了不存在的条目': 'A timeline row refers to a missing entry',
  '有时间线索引仍指向已删除条目，可能会导致时间线出现空白事件。':
    'A timeline row still points at a deleted entry, which may leave a blank event on the timeline.',
  '请重建时间线索引，或删除异常索引。': 'Rebuild the timeline index, or delete the broken row.',
  '有时间线索引仍指向已删除模块，可能会导致时间线筛选和分组异常。':
    'A timeline row still points at a deleted content type, which may upset the timeline’s filters and groups.',
  '请重建时间线索引，或确认该条目的模块归属。': 'Rebuild the timeline index, or check which content type the entry belongs to.',
  '该时间线索引保存了 calendarSystemId，但对应历法系统已经不存在。':
    'The timeline row keeps a calendarSystemId, but that calendar no longer exists.',
  '请重新设置该条目的世界日期，或恢复对应历法。': 'Set the entry’s world date again, or restore the calendar.',
  '该时间线索引保存了 calendarRegimeId，但对应纪年规则已经不存在。':
    'The timeline row keeps a calendarRegimeId, but that dating rule no longer exists.',
  '请重新设置该条目的世界日期，或恢复对应纪年规则。': 'Set the entry’s world date again, or restore the dating rule.',
  '时间范围顺序异常，会影响时间线排序和持续时间展示。':
    'The range is out of order, which upsets the timeline’s order and the durations shown.',
  '请检查对应条目的日期范围字段。': 'Check the entry’s date range field.',
  '请检查出生时间，或确认该时间字段是否不应作为人物参与事件。':
    'Check the birth date, or whether this date field should not count as an event the character takes part in.',
  '如果这是复活、亡灵或回忆事件，可以忽略；否则请检查死亡时间或事件参与关系。':
    'If this is a resurrection, an undead or a memory, ignore it; otherwise check the death date or the event links.',
  '该地图对象仍保存 mapId，但对应地图已经不存在。': 'The map feature still keeps a mapId, but that map no longer exists.',
  '请删除该地图对象，或重新创建并绑定到有效地图。': 'Delete the map feature, or create it again on an existing map.',
  '该地图对象仍保存 layerId，但对应图层已经不存在，可能无法正常显示或编辑。':
    'The map feature still keeps a layerId, but that layer no longer exists; it may not show or be editable.',
  '请删除该地图对象，或重新绑定到有效图层。': 'Delete the map feature, or move it to an existing layer.',
  '地图对象缺少名称': 'A map feature has no name',
  '地图对象没有名称时，用户很难从地图列表或导出结果中识别它。':
    'Without a name, a map feature is hard to recognise in the map list or in exports.',
  '请为该点、线或区域补充名称。': 'Give this point, line or area a name.',
  '该地图对象仍指向一个已经不存在的世界观条目，点击跳转和导出索引可能失效。':
    'The map feature still points at an entry that no longer exists; jumping to it and the export index may break.',
  '请重新绑定有效条目，或清除该地图对象的条目绑定。': 'Bind it to an existing entry, or clear the feature’s entry binding.',
  '如果这是主舞台、常用城市或路线节点，建议在世界地图中添加点、线或区域并绑定；如果只是概念地点、传闻地点或暂未确定的位置，可以忽略。':
    'If this is a main stage, a frequent city or a stop on a route, add a point, line or area on the world map and bind it; if it is a concept, a rumoured place or not yet placed, ignore it.',
  '百科摘要为空时，分享预览和词条列表的可读性会下降。':
    'Without a summary, share previews and the wiki list are harder to read.',
  '建议补充一句话摘要，说明这个词条代表什么。': 'Add a one-sentence summary saying what this wiki entry stands for.',
  '百科词条仍保存了一个已删除条目的关联 ID，可能导致跳转失效。':
    'The wiki entry still keeps the ID of a deleted entry, so its link may break.',
  '请重新选择关联条目，或移除这个失效关联。': 'Choose the linked entry again, or remove the dead link.',
  '该词条保留了来源片段 ID，但片段已经不存在，影响来源追溯。':
    'The wiki entry keeps a source fragment ID, but the fragment no longer exists, so its source cannot be traced.',
  '请重新整理来源，或移除失效来源。': 'Sort out the sources again, or remove the dead source.',
  '百科词条和世界观条目同名不一定错误，但如果没有明确关联，可能形成重复维护。':
    'A wiki entry named like an entry is not necessarily wrong, but without a clear link the two may be kept up twice.',
  '建议将百科词条关联到对应条目，或合并为正式条目。': 'Link the wiki entry to the entry, or merge them into one entry.',
  '请确认是否需要合并为一个词条。': 'Check whether they should be merged into one wiki entry.',
  '同一个别名被多个词条使用时，后续搜索、分享和引用可能产生歧义。':
    'When several wiki entries use one alias, search, sharing and references may become ambiguous.',
  '如果这是刻意的同名梗或称号，可以忽略；否则建议调整别名。':
    'If this is a deliberate shared nickname or title, ignore it; otherwise change the aliases.',
};

export const consistencyPhraseRules: readonly (readonly [string, string])[] = [
  ['^最近检查：(.+)，当前活跃问题 (\\d+) 个。$', 'Last check: $1; $2 active {2:issue|issues}.'],
  ['^已忽略 (\\d+)$', 'Ignored $1'],
  ['^建议：(.*)$', 'Suggestion: $1'],
  ['^条目「(.*)」归属的模块不存在$', 'The content type of entry “$1” does not exist'],
  ['^条目「(.*)」缺少简介$', 'Entry “$1” has no summary'],
  ['^同一模块下存在重复条目「(.*)」$', 'Duplicate entries named “$1” in one content type'],
  ['^系统发现 (\\d+) 个同名条目，容易造成关系绑定、地图绑定和时间线引用混乱。$',
    '$1 entries share this name, which easily confuses relationships, map bindings and timeline references.'],
  ['^不同模块中存在同名条目「(.*)」$', 'Entries named “$1” in different content types'],
  ['^条目「(.*)」缺少必填字段「(.*)」$', 'Entry “$1” lacks the required field “$2”'],
  ['^模块「(.*)」将「(.*)」设置为必填，但当前条目没有填写。$',
    'Content type “$1” makes “$2” required, but this entry leaves it empty.'],
  ['^字段「(.*)」不是有效数字$', 'Field “$1” is not a valid number'],
  ['^条目「(.*)」的字段值无法按数字理解。$', 'The value in entry “$1” cannot be read as a number.'],
  ['^字段「(.*)」的选项值不在当前模块选项中$', 'The value of field “$1” is not among its options'],
  ['^条目「(.*)」保存的值是「(.*)」，但模块选项中找不到这个值。$',
    'Entry “$1” holds “$2”, but the field’s options do not include it.'],
  ['^字段「(.*)」包含无效多选值$', 'Field “$1” holds invalid choices'],
  ['^条目「(.*)」的多选字段存在不在当前选项中的值。$', 'The multiple choice field of entry “$1” holds values that are not options.'],
  ['^字段「(.*)」不是有效标签列表$', 'Field “$1” is not a valid tag list'],
  ['^条目「(.*)」的标签字段不是数组结构，可能影响搜索和导出。$',
    'The tag field of entry “$1” is not a list, which may affect search and exports.'],
  ['^字段「(.*)」引用了不存在的条目$', 'Field “$1” refers to missing entries'],
  ['^条目「(.*)」中有 (\\d+) 个引用目标已经不存在。$', 'In entry “$1”, $2 referenced {2:entry no longer exists|entries no longer exist}.'],
  ['^字段「(.*)」引用了不符合模块限制的条目$', 'Field “$1” refers to entries outside its allowed content types'],
  ['^该字段限制了可引用模块，但条目「(.*)」中仍保存了旧的或不匹配的引用。$',
    'The field limits which content types it may refer to, but entry “$1” still keeps old or mismatched references.'],
  ['^字段「(.*)」不是有效世界日期$', 'Field “$1” is not a valid world date'],
  ['^条目「(.*)」的世界日期结构不完整，时间线可能无法正常展示。$',
    'The world date of entry “$1” is incomplete; the timeline may not show it properly.'],
  ['^字段「(.*)」不是有效世界日期范围$', 'Field “$1” is not a valid world date range'],
  ['^条目「(.*)」的世界日期范围结构不完整，时间线可能无法正常展示。$',
    'The world date range of entry “$1” is incomplete; the timeline may not show it properly.'],
  ['^字段「(.*)」的开始时间晚于结束时间$', 'Field “$1” starts after it ends'],
  ['^条目「(.*)」的时间范围顺序异常。$', 'The date range of entry “$1” is out of order.'],
  ['^关系「(.*) → (.*)」缺少关系类型$', 'Relationship “$1 → $2” has no type'],
  ['^条目「(.*)」存在自关联$', 'Entry “$1” is linked to itself'],
  ['^存在重复关系「(.*) → (.*)」$', 'Duplicate relationship “$1 → $2”'],
  ['^系统发现 (\\d+) 条起点、终点和关系类型都相同的关系。$', '$1 relationships share the same start, end and type.'],
  ['^时间线索引「(.*)」归属模块不存在$', 'The content type of timeline row “$1” does not exist'],
  ['^时间「(.*)」引用的历法不存在$', 'The calendar of date “$1” does not exist'],
  ['^时间「(.*)」引用的纪年规则不存在$', 'The dating rule of date “$1” does not exist'],
  ['^时间「(.*)」开始时间晚于结束时间$', 'Date “$1” starts after it ends'],
  ['^角色「(.*)」出生时间晚于其参与时间$', '“$1” is born after an event they take part in'],
  ['^该条目的出生时间在「(.*)」之后，可能存在年龄或事件顺序冲突。$',
    'The entry’s birth comes after “$1”; the age or the order of events may conflict.'],
  ['^角色「(.*)」死亡时间早于其参与时间$', '“$1” dies before an event they take part in'],
  ['^该条目的死亡时间早于「(.*)」，可能存在人物状态或事件顺序冲突。$',
    'The entry’s death comes before “$1”; the character’s state or the order of events may conflict.'],
  ['^地图对象「(.*)」归属的地图不存在$', 'The map of feature “$1” does not exist'],
  ['^地图对象「(.*)」归属的图层不存在$', 'The layer of feature “$1” does not exist'],
  ['^地图对象「(.*)」绑定的条目不存在$', 'The entry bound to feature “$1” does not exist'],
  ['^地点条目「(.*)」尚未绑定地图位置$', 'Place “$1” is not on a map yet'],
  ['^该条目属于「(.*)」，但当前没有任何地图对象绑定它。$', 'The entry belongs to “$1”, but no map feature is bound to it.'],
  ['^百科词条「(.*)」缺少摘要$', 'Wiki entry “$1” has no summary'],
  ['^百科词条「(.*)」关联了不存在的条目$', 'Wiki entry “$1” links to a missing entry'],
  ['^百科词条「(.*)」来源片段不存在$', 'A source fragment of wiki entry “$1” is missing'],
  ['^百科词条「(.*)」与已有条目同名$', 'Wiki entry “$1” has the name of an existing entry'],
  ['^存在重复百科词条「(.*)」$', 'Duplicate wiki entries named “$1”'],
  ['^系统发现 (\\d+) 个同名百科词条，可能是候选整理或重复创建造成的。$',
    '$1 wiki entries share this name, perhaps from sorting candidates or creating them twice.'],
  ['^多个百科词条共享别名「(.*)」$', 'Several wiki entries share the alias “$1”'],
];
